// Date and time routines beyond those that Variant.h declares with TDateTime.
#pragma once

#include <string>

#include "Variant.h"

namespace rtl {

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);  // 0 for a month outside 1..12
bool TryEncodeDate(int year, int month, int day, TDateTime& d);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& t);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
int DayOfWeek(TDateTime d);  // 1 = Sunday ... 7 = Saturday

bool TryStrToDate(const std::string& s, TDateTime& d);
bool TryStrToTime(const std::string& s, TDateTime& t);
bool TryStrToDateTime(const std::string& s, TDateTime& d);
TDateTime StrToTime(const std::string& s);  // EConvertError "'x' is not a valid time"

}  // namespace rtl

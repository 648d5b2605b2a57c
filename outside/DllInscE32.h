// The state-registration checker: the check-digit rules of the inscrição estadual of the 27
// states, loaded by the company register at each check. Its one entry takes the registration and
// the state as NUL-terminated single-byte texts and returns 1 when the registration is invalid
// for that state, 0 when it is valid.
#pragma once

#define DLLINSCE32_API extern "C" __attribute__((visibility("default")))

// "/", "-" and blanks are ignored; every other character but the "P" of São Paulo's rural
// producers, a wrong length or prefix, a null argument and a state that is not one of the 27
// upper-case codes make the registration invalid.
DLLINSCE32_API int ConsisteInscricaoEstadual(const char* ie, const char* uf);

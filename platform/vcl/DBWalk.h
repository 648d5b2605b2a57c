// Reading every row of a dataset for a list or a grid without the screen noticing.
#pragma once

#include <functional>

#include "db/DataSet.h"

namespace vcl::detail {

// Runs `perRow` on each row in order, then puts the cursor back where it was. The dataset must
// be browsing (an edit would be posted by the move): returns false and reads nothing otherwise.
// The controls are disabled and the scroll handlers set aside meanwhile, so a master-detail
// AfterScroll does not reopen its detail once per row just because a list was filled.
bool ForEachRow(bde::TDataSet& ds, const std::function<void(int row)>& perRow);
// True while a walk runs: the change events it causes (EnableControls) are not real changes, and
// a grid or list that reacted to them by walking again would never come to rest.
bool Walking();

}  // namespace vcl::detail

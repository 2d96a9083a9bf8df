// What is suspicious in a task, found in one place: the slips of a
// hand-edited form that read without a fault but give a wrong curve, the
// distance between the curve's centre of gravity and the loads' own, and
// the likely cause of a fault found while reading. The input check, batch
// mode and --check only show these lists.
#pragma once

#include <vector>

#include "base/error.h"
#include "base/finding.h"
#include "base/task_data.h"
#include "calc/distribution.h"

namespace tarvelonda {

// Warnings about the task as read: a load whose end is before its start,
// a load partly or wholly outside the calculation range, a range whose
// end is before its start, a station count cut to the tables' capacity,
// more load lines than the load count, a load shorter than the station
// spacing, two identical loads, a load line with more fields than the
// form or a likely decimal comma (a whole weight before a description of
// digits alone is its tell). In line order.
std::vector<Finding> TaskFindings(const TaskData& task, const ReadTrace& trace);

// The loads' own centre of gravity, sum of w (a + b) / 2 over sum of w, in
// load order; not a number when the weights add up to 0.
double LoadsCentreOfGravity(const TaskData& task);

// The curve's centre of gravity more than 0.1% of the calculation length
// away from the loads' own: a warning that names the smallest station
// count above the task's (up to 2000) that brings it within, found by
// calculating with each count in turn.
std::vector<Finding> ResultFindings(const TaskData& task, const ReadTrace& trace,
                                    const DistributionResult& result);

// The line where the mistake behind a reading fault most likely is, and
// what it is: a decimal comma, an unquoted comma in a description or the
// title, a field too few, semicolons or tabs for commas, a value that is
// not a number on a line that is otherwise right, a blank line in the
// load table, a header or explanation line added or removed, a load count
// that does not match the table. Built from the lines the reader saw.
std::vector<Finding> LikelyCauses(const Error& fault, const ReadTrace& trace);

}  // namespace tarvelonda

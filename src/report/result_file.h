// The result file: the loads echoed with their total, then the station
// table and the two summary lines. Every line ends with CR LF.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "calc/distribution.h"
#include "task/task_data.h"

namespace tarvelonda {

// The open result file and where it is, for messages.
struct ResultFile {
  std::filesystem::path path;
  std::ofstream stream;
};

// Creates the file, or empties an existing one. Throws Error if it cannot.
void CreateResultFile(const std::filesystem::path& path, ResultFile& file);

// Writes the input section (the heading, the load table and the total)
// and flushes it to disk; returns the total printed. Throws Error, with the
// system's reason, if the file cannot be written.
double WriteInputSection(ResultFile& file, const TaskData& task);

// Writes the result section (the station table and the summary lines of
// length and centre of gravity) and flushes it to disk.
void WriteResultSection(ResultFile& file, const TaskData& task, const DistributionResult& result);

// The text of each section, for the writers above and for tests.
std::string InputSectionText(const TaskData& task, double& total);
std::string ResultSectionText(const TaskData& task, const DistributionResult& result);

}  // namespace tarvelonda

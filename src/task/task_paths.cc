/*
 * Turns what the user names on the command line into absolute task and result paths. PathsFor
 * chooses between the working folder, a named folder and a single file. TaskFilesIn lists a
 * folder's .TSK files for batch runs. TasksNamed sends each name through TaskFilesIn when it is a
 * folder, then through PathsFor for each file. It keeps any Error as text in that task instead of
 * throwing, so one bad name does not stop the rest.
 */
#include "task/task_paths.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/error.h"
#include "base/path_text.h"

namespace tarvelonda {

namespace {

// The named path made absolute and tidy ("./a/../b/" gives "<cwd>/b"); a
// root keeps its separator.
std::filesystem::path Absolute(const std::filesystem::path& target) {
  // The error-code form keeps a failure to read the working folder from throwing filesystem_error;
  // it becomes the program's own Error instead.
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(target, ec);
  if (ec) throw Error("CALISMA KLASORU OKUNAMADI (" + ec.message() + ")");
  path = path.lexically_normal();
  // lexically_normal keeps a trailing separator as an empty last element, so "kosullar/kalkis/"
  // stays distinct from "kosullar/kalkis"; dropping it makes them equal, while "/" has no relative
  // part and stays as it is.
  if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  return path;
}

// True only when both strings have the same length and each byte pair matches after toupper; bytes
// go through unsigned char because toupper on a negative char is undefined.
bool SameLetters(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

}  // namespace

// Joined as text because operator/ adds no separator after a root; here "/" and "x" give "//x".
std::filesystem::path PathInDirectory(const std::filesystem::path& dir, const char* name) {
  std::filesystem::path::string_type text = dir.native();
  text += std::filesystem::path::preferred_separator;
  return std::filesystem::path(text) += name;
}

TaskPaths PathsFor(const std::filesystem::path& target) {
  if (target.empty()) {
    std::error_code ec;
    // An empty target means the working folder, used as current_path gives it, without Absolute's
    // tidying.
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    if (ec) throw Error("CALISMA KLASORU OKUNAMADI (" + ec.message() + ")");
    return {PathInDirectory(dir, kTaskFileName), PathInDirectory(dir, kResultFileName)};
  }
  const std::filesystem::path path = Absolute(target);
  std::error_code ec;
  // A failing is_directory, for a missing path say, returns false, and the name is then treated as
  // a file.
  if (std::filesystem::is_directory(path, ec)) {
    return {PathInDirectory(path, kTaskFileName), PathInDirectory(path, kResultFileName)};
  }
  // On a file system that ignores case "x.out" is the result "x.OUT" too.
  if (SameLetters(PathUtf8(path.extension()), kResultExtension)) {
    throw Error("GOREV DOSYASI '" + PathUtf8(path) + "' SONUC DOSYASI UZANTISI (" +
                kResultExtension + ") TASIYOR; SONUC ONUN UZERINE YAZILIRDI");
  }
  // replace_extension swaps only the last extension: "yaz.2026.kalkis.tsk" gives
  // "yaz.2026.kalkis.OUT", and "balast", which has none, gives "balast.OUT".
  std::filesystem::path result = path;
  result.replace_extension(kResultExtension);
  return {path, result};
}

std::vector<std::filesystem::path> TaskFilesIn(const std::filesystem::path& folder) {
  const std::filesystem::path dir = Absolute(folder);
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The loop stops at the first error from opening or advancing; the throw below then discards any
  // files gathered so far.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    // The extension test runs first. is_regular_file follows links, and an error there only makes
    // the entry count as not a file.
    if (SameLetters(PathUtf8(it->path().extension()), ".TSK") && it->is_regular_file(kind)) {
      files.push_back(it->path());
    }
  }
  if (ec) throw Error("KLASOR '" + PathUtf8(dir) + "' OKUNAMADI (" + ec.message() + ")");
  if (files.empty()) {
    throw Error("KLASOR '" + PathUtf8(dir) + "' ICINDE GOREV DOSYASI (*.TSK) YOK");
  }
  // Sorting by path makes the run order independent of the order the directory lists its entries.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<NamedTask> TasksNamed(const std::vector<std::filesystem::path>& names) {
  std::vector<NamedTask> tasks;
  for (const std::filesystem::path& name : names) {
    // Starts as the name itself, so a file, or any name that is not a directory, gives exactly one
    // task.
    std::vector<std::filesystem::path> files{name};
    std::string failure;
    std::error_code ec;
    if (std::filesystem::is_directory(name, ec)) {
      try {
        files = TaskFilesIn(name);
      } catch (const Error& e) {
        failure = e.what();
      }
    }
    for (const std::filesystem::path& file : files) {
      NamedTask task;
      task.paths.task = file;
      // A folder that could not be listed still gives one task; its paths.task is the folder name
      // and its failure says why.
      task.failure = failure;
      if (failure.empty()) {
        try {
          // paths is replaced only on success; on Error the task keeps the file as it was named.
          task.paths = PathsFor(file);
        } catch (const Error& e) {
          task.failure = e.what();
        }
      }
      tasks.push_back(std::move(task));
    }
  }
  return tasks;
}

}  // namespace tarvelonda

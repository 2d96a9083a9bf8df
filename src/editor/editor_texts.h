// What the task editor says in its boxes and status line, and which
// question it asks before a save, free of any toolkit: a shell (Qt, Win32)
// only shows these and acts on the answer. Texts are UTF-8, ready to show:
// the file's own bytes in a message are made readable (DisplayText).
#pragma once

#include <filesystem>
#include <string>

namespace tarvelonda {

// The answers a box offers; Escape always answers kBack.
enum class BoxAnswer { kGoOn, kDiscard, kBack };

// A message (no answers) or a question. Labels carry '&' before their key
// letter; an empty label is an answer the box does not offer.
struct EditorBox {
  std::string title;
  std::string text;
  std::string goOn;                        // on with what was asked (save, load, overwrite)
  std::string discard;                     // on, losing the changes
  std::string back;                        // nothing done
  BoxAnswer byDefault = BoxAnswer::kBack;  // what Enter answers
};

// What a save must do first, given the form as it stands, in this order:
// choose a name for a task without one, refuse while typed texts do not
// read, ask before keeping the lines the reader misreads.
enum class SaveStep { kChooseName, kRefuseUnread, kAskMisread, kWrite };
SaveStep NextSaveStep(bool named, bool unread, bool misread);

// The status line of a new task, made at `path` when saved, and after a
// save.
std::string NewTaskNote(const std::filesystem::path& path);
std::string SavedNote(const std::filesystem::path& path);
// The status line after a run with the windows ended with `status`;
// `result` is its result file.
std::string RunEndedNote(int status, const std::filesystem::path& result);

// Why a typed title is put back; `refusal` as TextRefusal gives it.
EditorBox TitleRefusedBox(const std::string& refusal);
// A save refused while typed texts do not read.
EditorBox UnreadRefusedBox();
// A save, load or paste that failed, with the Error's message.
EditorBox SaveFailedBox(const std::string& message);
EditorBox LoadFailedBox(const std::string& message);
EditorBox PasteFailedBox(const std::string& message);
// Before a save that keeps the misread lines; `question` is
// KeepMisreadQuestion's.
EditorBox KeepMisreadBox(const std::string& question);
// The name chosen to save as, with its .tsk added, names a file already.
EditorBox OverwriteBox(const std::filesystem::path& path);
// Another program changed the file: load it, or keep the editor's form;
// with `unsaved`, the form holds changes that loading sets aside (undo
// brings them back).
EditorBox ChangedOnDiskBox(const std::filesystem::path& path, bool unsaved = false);
// The file is gone (deleted or moved away): the form stays, and a save
// makes the file again.
EditorBox GoneFromDiskBox(const std::filesystem::path& path);
// Closing with changes that would be lost.
EditorBox CloseBox();

// The editor's commands, menu by menu, and what the menus call them (the
// keys that give them are each shell's).
enum class EditorCommand {
  kSave,
  kSaveAs,
  kSaveAndRun,
  kSaveAndWrite,
  kClose,
  kUndo,
  kRedo,
  kCopyRows,
  kPasteRows,
  kInsertRow,
  kDeleteRows,
  kDuplicateRows,
  kMoveUp,
  kMoveDown,
  kSortRows,
};
inline constexpr EditorCommand kLastCommand = EditorCommand::kSortRows;
std::string CommandLabel(EditorCommand command);
inline constexpr const char* kFileMenu = "&DOSYA";
inline constexpr const char* kEditMenu = "D&UZEN";

// The labels of the fields above the load table.
inline constexpr const char* kTitleLabel = "GEMI ADI / HESAP BASLIGI:";
inline constexpr const char* kRangeLabel = "HESAP ARALIGI:";
inline constexpr const char* kStartLabel = "BASLANGIC (m):";
inline constexpr const char* kEndLabel = "BITIS (m):";
inline constexpr const char* kStationsLabel = "KESIT SAYISI:";

// The save-as dialog's title, the name it offers for a task without one,
// and what its filter calls task files.
inline constexpr const char* kSaveAsTitle = "GOREVI FARKLI KAYDET";
inline constexpr const char* kNewTaskFileName = "gorev.tsk";
inline constexpr const char* kTaskFilesName = "GOREV DOSYALARI";
inline constexpr const char* kAllFilesName = "TUM DOSYALAR";

// The status line's answer to a character typed in a computed column.
inline constexpr const char* kComputedColumnNote = "BU SUTUN HESAPLANIR; DEGISTIRILEMEZ";

}  // namespace tarvelonda

// TMainForm: the main window without its pixels. Every control is a model, every command a
// method; runs go to the run engine, and what only a toolkit can do (dialogs, boxes, pumping
// messages) goes through TToolkit. The Qt window and the Win32 window drive this very class.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/handler_set.h"
#include "app/input_kind.h"
#include "app/run_engine.h"
#include "app/toolkit.h"

namespace skerrow {

class TMainForm : private TRunObserver {
 public:
  explicit TMainForm(TToolkit& toolkit, THandlerSet& handlers = DefaultHandlers(),
                     TFileSystem& files = SystemFileSystem());
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  static constexpr const char* kTitle = "Skerrow";
  static constexpr int kClientWidth = 688;
  static constexpr int kClientHeight = 464;

  // Controls, in the window's declaration order. (ToolBar1, the image lists and GroupBox1
  // carry no state and live in the real window only.)
  TToolButton BAddLog{true};
  TToolButton BRemLog{false};
  TToolButton BProcess{false};
  TToolButton BExit{true};
  TListBox LogList;
  TFileDialog SelectLog;
  TFileDialog SaveLST;
  TToolButton BSaveList{false};
  TRichEdit Results;
  TProgressBar Progress;
  TLabel CurrentMessage;
  TButton Stop{"Stop", false};
  TButton SaveLog{"Save results", false};
  TFileDialog SaveRes;
  TLabel Extracted{"Extracted: 0"};
  TProgressBar Total;
  TToolButton BClearAll{false};
  TToolButton BCheck{false};

  // The kind of the files in the input list: the filter of the last confirmed Add.
  TInputKind CurrentKind = TInputKind::kNone;

  // Command handlers. They raise errors; Invoke runs one and shows what it raises.
  void FormCreate();
  void FormDestroy();
  void BAddLogClick();
  void BSaveListClick();
  void BRemLogClick();
  void BClearAllClick();
  void BProcessClick();
  void BCheckClick();
  void BExitClick();
  void StopClick();
  void SaveLogClick();

  // Files dropped onto the input list, added as Add adds the files its dialog returns, under
  // the filter that their extension names (which also becomes the filter in force). A drop
  // whose files are not all of one known kind is refused with kMixedDropText before anything
  // changes; during a run a drop is ignored, as Add is.
  void AddDroppedFiles(const std::vector<std::string>& paths);
  static constexpr const char* kMixedDropText =
      "Only files of one kind can be dropped: all .dat, all .trc, all .lst or all .log";

  // Runs a command; an error it raises is shown by the error display. Returns false then.
  bool Invoke(void (TMainForm::*command)());
  bool Invoke(const std::function<void()>& command);

  // Shows an error as the error display does (error_display.h).
  void ShowException(const std::exception& error);

  // What the input list holds, for the window to show with it: "3 packages", "1 block
  // description", "2 result logs", "4 result logs from mods.lst"; empty for an empty list.
  std::string ListKindText() const;
  // n files of kind so ("1 package", "4 result logs from mods.lst" with lists "mods.lst").
  static std::string KindCountText(TInputKind kind, int n, const std::string& lists);

  // The question before an Add or a drop replaces the list ("Replace the 1000 packages in the
  // list with 1 result log?").
  static constexpr const char* kReplaceListTitle = "Replace the list?";

  // A batch run is in progress (its commands then stay disabled).
  bool Running() const { return engine_.Running(); }
  // The window asks whether it may close now; during a run it closes after the run.
  bool CloseQuery();
  // The last run ended early because Stop was pressed.
  bool WasStopped() const { return stopped_; }
  // The output folder of this session's last run; empty before one was chosen.
  const std::string& OutputDir() const { return output_dir_; }

  // The engine the form runs its runs on (tests set its clock and read its result lines).
  TRunEngine& Engine() { return engine_; }

  static constexpr const char* kCheckTitle = "Check";
  static constexpr const char* kCompleteText = TRunEngine::kCompleteText;
  static constexpr const char* kStoppedText = TRunEngine::kStoppedText;
  // The chooser's question before it makes a folder, naming the folder the typed path
  // resolved to (with its parents, it is what the run will make).
  static std::string CreateFolderQuestion(const std::string& folder) {
    return "The specified directory does not exist. Create it?\n\n" + folder;
  }

 private:
  // TRunObserver: the run shown in the controls.
  void StatusChanged(const std::string& text) override;
  void BarsChanged(const TProgressBar& file, const TProgressBar& total) override;
  void FileStarted(const std::string& path) override;
  void FileFinished(const std::string& path) override;
  void ReportLine(const std::string& line) override;
  void ProcessMessages() override { toolkit_.ProcessMessages(); }
  bool ConfirmReplace(const std::string& folder, const std::vector<std::string>& files) override;

  void AddChosenFiles();
  bool SelectOutputFolder(TRunPlan& plan);
  bool RunPlan(const TRunPlan& plan);
  void EnableListCommands(bool enabled);
  void ShowStatus();

  TToolkit& toolkit_;
  TFileSystem& files_;
  TRunEngine engine_;
  bool stopped_ = false;
  bool close_after_run_ = false;
  std::string output_dir_;          // the output folder of the last run
  std::string last_output_folder_;  // the last folder chosen, where the chooser opens
  std::string project_list_;        // the file name of the project list the items came from
  std::string status_text_;         // what the handlers last put in the status line
};

}  // namespace skerrow

/*
 * Carries the core's byte-string models into Qt and back: texts and paths cross as local 8-bit
 * bytes, file and folder dialogs are set up from their models and written back only when
 * confirmed, and boxes get plain-text bodies and room for their titles. Every dialog, box and
 * message pump first has the attached window show its models, so nothing stale is painted while a
 * modal loop or processEvents runs. Dialogs and boxes are parented to that window, or to nothing
 * while none is attached.
 */
#include "gui/qt_toolkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "gui/folder_chooser.h"
#include "gui/main_window.h"

namespace skerrow {

std::string ToBytes(const QString& text) {
  return QFile::encodeName(text).toStdString();
}

QString FromBytes(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string PathToBytes(const QString& path) {
  return ToBytes(QDir::toNativeSeparators(path));
}

QWidget* TQtToolkit::Owner() const {
  return window_;
}

// Does nothing while no window is attached; TMainWindow attaches itself when built and detaches in
// its destructor.
void TQtToolkit::SyncWindow() {
  if (window_ != nullptr) window_->SyncFromModels();
}

QString TQtToolkit::NameFilter(const TFilter& filter) {
  const QString text = FromBytes(filter.Text);
  const QString pattern = FromBytes(filter.Pattern);
  // The filter texts already name their pattern, as in "Log files (*.log)".
  if (text.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')'))) return text;
  // "Text files" with "*.txt" gives "Text files (*.txt)", while "Log files (*.log)" with "*.log"
  // is returned unchanged by the check above.
  return text + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

void TQtToolkit::Configure(QFileDialog& qt, const TFileDialog& model) {
  const bool open = model.DialogKind == TFileDialog::Kind::kOpen;
  qt.setWindowTitle(FromBytes(model.Title));
  qt.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Only an open dialog that requires existing files checks them; an open dialog without MustExist
  // accepts any name, as a save dialog does.
  if (open && model.MustExist) {
    qt.setFileMode(model.AllowMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  } else {
    qt.setFileMode(QFileDialog::AnyFile);
  }
  qt.setOption(QFileDialog::DontConfirmOverwrite, !model.OverwritePrompt);
  qt.setSizeGripEnabled(model.Resizable);

  QStringList filters;
  for (const auto& filter : model.Filters) filters << NameFilter(filter);
  qt.setNameFilters(filters);
  // FilterIndex counts from 1; with three filters, 2 selects the second, and 0 or 4 leaves Qt's
  // own choice.
  if (model.FilterIndex >= 1 && model.FilterIndex <= filters.size()) {
    qt.selectNameFilter(filters.at(model.FilterIndex - 1));
  }
  // "*" asks for no particular extension. In a save dialog the suffix follows the filter the
  // user picks, so "run1" under "Text files (*.txt)" becomes run1.txt.
  if (!model.DefaultExt.empty() && model.DefaultExt != "*") {
    qt.setDefaultSuffix(FromBytes(model.DefaultExt));
    if (!open) {
      // model is captured by value, so the handler keeps its own copy of the filters. A pattern
      // not of the form "*.ext" leaves the suffix as it was.
      QObject::connect(&qt, &QFileDialog::filterSelected, &qt, [&qt, model](const QString& shown) {
        for (const auto& filter : model.Filters) {
          const QString pattern = FromBytes(filter.Pattern);
          if (NameFilter(filter) == shown && pattern.startsWith(QStringLiteral("*."))) {
            qt.setDefaultSuffix(pattern.mid(2));
          }
        }
      });
    }
  }
  // An empty InitialDir opens the dialog at the process's current directory.
  qt.setDirectory(model.InitialDir.empty() ? QDir::currentPath() : FromBytes(model.InitialDir));
}

bool TQtToolkit::RunFileDialog(QFileDialog& dialog, QStringList& files, QString& nameFilter) {
  if (dialog.exec() != QDialog::Accepted) return false;
  files = dialog.selectedFiles();
  nameFilter = dialog.selectedNameFilter();
  return true;
}

// On cancel the model is left untouched. On confirmation Files is replaced and FilterIndex is
// written back counting from 1; a filter name not found in the list leaves FilterIndex as it was.
bool TQtToolkit::ExecuteDialog(TFileDialog& dialog) {
  SyncWindow();
  QFileDialog qt(Owner());
  Configure(qt, dialog);
  QStringList files;
  QString nameFilter;
  if (!RunFileDialog(qt, files, nameFilter)) return false;
  dialog.Files.clear();
  for (const auto& file : files) dialog.Files.push_back(PathToBytes(file));
  const qsizetype position = qt.nameFilters().indexOf(nameFilter);
  if (position >= 0) dialog.FilterIndex = static_cast<int>(position) + 1;
  return true;
}

bool TQtToolkit::RunFolderChooser(TFolderChooser& chooser) {
  return chooser.exec() == QDialog::Accepted;
}

bool TQtToolkit::BrowseForFolder(const std::string& title, TFolderChoice& choice) {
  SyncWindow();
  TFolderChooser chooser(Owner());
  chooser.setWindowTitle(FromBytes(title));
  chooser.SetFolder(FromBytes(choice.Field), FromBytes(choice.Shown));
  if (!RunFolderChooser(chooser)) return false;
  // Field comes back as the chooser gives it, while Shown gets the platform's separators.
  choice.Field = ToBytes(chooser.Folder());
  choice.Shown = PathToBytes(chooser.Shown());
  return true;
}

void TQtToolkit::FitTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  // The spacer sits in a new bottom row spanning every column, which sets a minimum width for the
  // box; a box whose layout is not a grid keeps its own width.
  grid->addItem(new QSpacerItem(TitleWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

int TQtToolkit::TitleWidth(const QWidget& box) {
  // The frame's title font is the window manager's: allow a quarter more than the box's own
  // font, and room for the frame's icon and buttons beside the title.
  QFont font = box.font();
  font.setPointSizeF(font.pointSizeF() * 1.25);
  // For a title 200 pixels wide in the enlarged font, this gives 200 + 120 = 320.
  return QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
}

int TQtToolkit::RunMessageBox(QMessageBox& box) {
  return box.exec();
}

bool TQtToolkit::AskYesNo(const std::string& title, const std::string& text) {
  SyncWindow();
  QMessageBox box(QMessageBox::Question, FromBytes(title), FromBytes(text),
                  QMessageBox::Yes | QMessageBox::No, Owner());
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  FitTitle(box);
  return RunMessageBox(box) == QMessageBox::Yes;
}

bool TQtToolkit::AskReplace(const std::string& title, const std::string& text) {
  SyncWindow();
  QMessageBox box(QMessageBox::Warning, FromBytes(title), FromBytes(text),
                  QMessageBox::Ok | QMessageBox::Cancel, Owner());
  box.setTextFormat(Qt::PlainText);
  // Cancel is both the default and the escape button, so neither Enter nor Esc replaces anything
  // by accident.
  box.button(QMessageBox::Ok)->setText(QObject::tr("&Replace"));
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  FitTitle(box);
  return RunMessageBox(box) == QMessageBox::Ok;
}

void TQtToolkit::ShowMessage(const std::string& title, const std::string& text, TMessageIcon icon) {
  SyncWindow();
  // kError maps to Critical and kQuestion to Question; any other icon shows as Information.
  const QMessageBox::Icon qtIcon = icon == TMessageIcon::kError      ? QMessageBox::Critical
                                   : icon == TMessageIcon::kQuestion ? QMessageBox::Question
                                                                     : QMessageBox::Information;
  QMessageBox box(qtIcon, FromBytes(title), FromBytes(text), QMessageBox::Ok, Owner());
  box.setTextFormat(Qt::PlainText);
  FitTitle(box);
  RunMessageBox(box);
}

void TQtToolkit::ProcessMessages() {
  SyncWindow();
  QApplication::processEvents();
}

void TQtToolkit::FocusList() {
  if (window_ != nullptr) window_->FocusList();
}

void TQtToolkit::CloseMainWindow() {
  // Goes through TMainWindow::closeEvent, which may refuse while a batch runs and close the window
  // once the run is over.
  if (window_ != nullptr) window_->close();
}

std::string TQtToolkit::ApplicationTitle() const {
  return TMainForm::kTitle;
}

}  // namespace skerrow

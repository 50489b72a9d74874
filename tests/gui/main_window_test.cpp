// The real window on the offscreen platform: the widgets follow TMainForm's models, clicks,
// keys and drops reach its commands, and a whole batch run is watched through the widgets with
// every dialog and box answered by the test.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <deque>
#include <functional>
#include <optional>

#include "app/input_kind.h"
#include "gui/elided_path.h"
#include "gui/folder_chooser.h"
#include "gui/icons.h"
#include "gui/main_window.h"
#include "gui/qt_toolkit.h"
#include "platform/error.h"
#include "support/package_builder.h"
#include "support/recording_handlers.h"

namespace skerrow {
namespace {

const QStringList kSelectLogFilters = {"Motocross packages (*.dat)", "EXE Text (*.trc)",
                                       "Project list files (*.lst)", "Log files (*.log)"};

// What the window showed at one moment.
struct TSeen {
  int Progress = -1;
  int Total = -1;
  QString Message;
  QString Extracted;
  bool Stop = false;
  bool Add = false;
  bool Process = false;
  bool Visible = false;
};

// A box as the test saw it, with the window behind it.
struct TBox {
  QString Title;
  QString Text;
  QMessageBox::Icon Icon;
  TSeen Window;
  int Width = 0;       // when shown: the box's width
  int TitleWidth = 0;  // and the width its title needs
};

// The Qt toolkit with the user replaced: each dialog is set up by the real code and then
// handed to the test's answer instead of being shown.
class TScriptedToolkit : public TQtToolkit {
 public:
  // Answers the file dialogs; the default cancels.
  std::function<bool(QFileDialog&, QStringList&, QString&)> FileAnswer;
  // Folders typed into the folder chooser, one per showing; none left cancels it.
  std::deque<QString> FolderAnswers;
  QStringList ChooserTitles, ChooserStarts;
  // Yes or No for the questions, in order; none left answers Yes.
  std::deque<bool> QuestionAnswers;
  std::vector<TBox> Boxes;
  std::function<TSeen()> Look;  // what the window shows now
  std::function<void()> AfterMessages;
  bool ShowBoxes = false;  // show each box for a moment, to measure it

 protected:
  bool RunFileDialog(QFileDialog& dialog, QStringList& files, QString& nameFilter) override {
    return FileAnswer ? FileAnswer(dialog, files, nameFilter) : false;
  }
  bool RunFolderChooser(TFolderChooser& chooser) override {
    ChooserTitles << chooser.windowTitle();
    ChooserStarts << chooser.Folder();
    if (FolderAnswers.empty()) return false;
    chooser.PathField()->setText(FolderAnswers.front());
    FolderAnswers.pop_front();
    return true;
  }
  int RunMessageBox(QMessageBox& box) override {
    Boxes.push_back({box.windowTitle(), box.text(), box.icon(), Look ? Look() : TSeen()});
    if (ShowBoxes) {
      box.show();
      QCoreApplication::processEvents();
      Boxes.back().Width = box.width();
      Boxes.back().TitleWidth = TitleWidth(box);
      box.hide();
    }
    if (box.icon() != QMessageBox::Question) return QMessageBox::Ok;
    bool yes = true;
    if (!QuestionAnswers.empty()) {
      yes = QuestionAnswers.front();
      QuestionAnswers.pop_front();
    }
    return yes ? QMessageBox::Yes : QMessageBox::No;
  }

 public:
  void ProcessMessages() override {
    TQtToolkit::ProcessMessages();
    if (AfterMessages) AfterMessages();
  }
};

// A package handler that moves the per-file bar in four steps, letting messages run at each,
// and gives the test a turn in the middle of every file.
class TStepHandlers : public testing::TUncheckedHandlers {
 public:
  std::vector<std::string> Handled;
  std::function<void(const std::string&)> During;

  void ExtractPackage(const THandlerContext& run, const std::string& path, TWrittenEntries&,
                      TResultLines&) override {
    Handled.push_back(path);
    run.Host.SetStatus(ProcessingText(path));
    run.Host.SetProgressMax(100);
    for (int step = 1; step <= 4; ++step) {
      run.Host.SetProgressPosition(step * 25);
      run.Host.ProcessMessages();
      if (step == 2 && During) During(path);
    }
  }
};

template <class Widget>
Widget* Child(QWidget& window, const char* name) {
  auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
  if (widget == nullptr) qFatal("no widget %s", name);
  return widget;
}

QStringList Items(QListWidget* list) {
  QStringList items;
  for (int row = 0; row < list->count(); ++row) items << list->item(row)->text();
  return items;
}

QList<int> SelectedRows(QListWidget* list) {
  QList<int> rows;
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->isSelected()) rows << row;
  }
  return rows;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The window with its scripted toolkit and handlers, shown on the offscreen screen.
struct TWindowFixture {
  TScriptedToolkit toolkit;
  TStepHandlers handlers;
  TMainWindow window;

  // With the format modules' own handlers when real is set.
  explicit TWindowFixture(bool real = false)
      : window(toolkit, real ? DefaultHandlers() : static_cast<THandlerSet&>(handlers)) {
    toolkit.Look = [this] { return Look(); };
    window.show();
  }

  QToolButton* Button(const char* name) { return Child<QToolButton>(window, name); }
  QListWidget* List() { return Child<QListWidget>(window, "LogList"); }

  TSeen Look() {
    TSeen seen;
    seen.Progress = Child<QProgressBar>(window, "Progress")->value();
    seen.Total = Child<QProgressBar>(window, "Total")->value();
    // A status too long for its room shows shortened; its tooltip holds it whole.
    const auto* message = Child<QLabel>(window, "CurrentMessage");
    seen.Message = message->toolTip().isEmpty() ? message->text() : message->toolTip();
    seen.Extracted = Child<QLabel>(window, "Extracted")->text();
    seen.Stop = Child<QPushButton>(window, "Stop")->isEnabled();
    seen.Add = Button("BAddLog")->isEnabled();
    seen.Process = Button("BProcess")->isEnabled();
    seen.Visible = window.isVisible();
    return seen;
  }

  // Add through the tool button, the dialog answered with files under filter.
  void Add(const QStringList& files, const QString& filter) {
    toolkit.FileAnswer = [files, filter](QFileDialog&, QStringList& chosen, QString& shown) {
      chosen = files;
      shown = filter;
      return true;
    };
    QTest::mouseClick(Button("BAddLog"), Qt::LeftButton);
    toolkit.FileAnswer = nullptr;
  }

  bool ListCommandsEnabled() {
    return Button("BRemLog")->isEnabled() && Button("BProcess")->isEnabled() &&
           Button("BSaveList")->isEnabled() && Button("BClearAll")->isEnabled();
  }
  bool ListCommandsDisabled() {
    return !Button("BRemLog")->isEnabled() && !Button("BProcess")->isEnabled() &&
           !Button("BSaveList")->isEnabled() && !Button("BClearAll")->isEnabled();
  }
};

// Offers local files to a widget as a drag would; returns whether it took the drag.
bool DropOn(QWidget* target, const QList<QUrl>& urls, const QString& text = QString()) {
  QMimeData data;
  if (!urls.isEmpty()) data.setUrls(urls);
  if (!text.isEmpty()) data.setText(text);
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

bool Drop(QListWidget* list, const QList<QUrl>& urls, const QString& text = QString()) {
  return DropOn(list->viewport(), urls, text);
}

QList<QUrl> Urls(const QStringList& paths) {
  QList<QUrl> urls;
  for (const auto& path : paths) urls << QUrl::fromLocalFile(path);
  return urls;
}

// The tool buttons, left to right.
const char* const kToolButtons[] = {"BAddLog",   "BSaveList", "BRemLog",
                                    "BClearAll", "BProcess",  "BExit"};

// Where a control draws: a label only as far as its text reaches, anything else all of it.
QRect Drawn(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                               label->sizeHint().boundedTo(label->size()), label->geometry());
  }
  return widget->geometry();
}

// Every control of the window shows whole, inside what holds it, and draws over no other.
void CheckControlsWholeAndApart(QWidget& window) {
  const char* const names[] = {"ToolBar1",  "ListKind",       "LogList",   "Results",
                               "GroupBox1", "CurrentMessage", "Extracted", "SaveLog",
                               "Stop",      "Progress",       "Total"};
  QList<QWidget*> controls;
  for (const char* name : names) controls << Child<QWidget>(window, name);
  for (const char* name : kToolButtons) controls << Child<QWidget>(window, name);
  for (QWidget* control : controls) {
    const QString name = control->objectName();
    QVERIFY2(control->isVisible(), qPrintable(name));
    QVERIFY2(control->parentWidget()->rect().contains(control->geometry()), qPrintable(name));
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
      QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name + ": text cut"));
    }
    for (QWidget* other : controls) {
      if (other == control || other->parentWidget() != control->parentWidget()) continue;
      QVERIFY2(!Drawn(control).intersects(Drawn(other)),
               qPrintable(name + " is drawn over " + other->objectName()));
    }
  }
}

// The share of an image's visible pixels in strong colour: what makes a picture look enabled
// beside the pale greys of a disabled one.
double StrongColourShare(const QImage& image) {
  int visible = 0;
  int strong = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() < 128) continue;
      ++visible;
      if (c.hsvSaturation() >= 128 && c.value() >= 64) ++strong;
    }
  }
  return visible == 0 ? 0.0 : static_cast<double>(strong) / visible;
}

bool IsGrey(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > 0 && (qAbs(c.red() - c.green()) > 2 || qAbs(c.green() - c.blue()) > 2)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// A check inside a dialog answer, which must not return early from the answer.
#define EXPECT_DIALOG(condition) Note((condition), #condition)

class TMainWindowTest : public QObject {
  Q_OBJECT

 private:
  QString saved_cwd_;
  std::optional<QTemporaryDir> scratch_;
  QString Scratch(const QString& name) const { return scratch_->filePath(name); }

 private slots:
  // A batch run makes its output folder the working folder: every test starts in a scratch
  // folder of its own and leaves the working folder as it found it.
  void init() {
    dialog_failures_.clear();
    saved_cwd_ = QDir::currentPath();
    scratch_.emplace();
    QVERIFY(scratch_->isValid());
    QDir::setCurrent(scratch_->path());
  }
  void cleanup() {
    QDir::setCurrent(saved_cwd_);
    scratch_.reset();
  }

  // What a user meets in a new window: a window that keeps its size, in the middle of the
  // screen; every control whole and none drawn over another; a picture of its own on each tool
  // button; nothing to press but Add and Exit before a file is listed. A run's texts keep the
  // controls apart too.
  void newWindowShowsEveryControlWholeAndOffersOnlyAddAndExit() {
    TWindowFixture f;
    QWidget& w = f.window;
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    const QRect desktop = w.screen()->availableGeometry();
    QVERIFY((w.frameGeometry().center() - desktop.center()).manhattanLength() <= 2);
    CheckControlsWholeAndApart(w);

    QSet<QString> enabled;
    QList<QImage> pictures;
    for (const char* name : kToolButtons) {
      QToolButton* button = f.Button(name);
      if (button->isEnabled()) enabled << QString::fromLatin1(name);
      const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
      QVERIFY2(!pictures.contains(picture), name);
      pictures << picture;
    }
    QCOMPARE(enabled, (QSet<QString>{"BAddLog", "BExit"}));
    QVERIFY(!Child<QPushButton>(w, "Stop")->isEnabled());
    QVERIFY(!Child<QPushButton>(w, "SaveLog")->isEnabled());
    auto* results = Child<QTextEdit>(w, "Results");
    QVERIFY(results->toPlainText().isEmpty());
    QVERIFY(!results->isReadOnly());  // the user may write notes into the report

    // A long file name in the status line stops short of "Extracted: 0".
    f.Add({Scratch("the-menus-and-the-texts-of-the-second-chapter-of-the-game.dat")},
          kSelectLogFilters[0]);
    f.toolkit.FolderAnswers = {scratch_->path()};
    bool checked = false;
    f.handlers.During = [&](const std::string&) {
      checked = true;
      QVERIFY(!f.Look().Message.isEmpty());
      CheckControlsWholeAndApart(w);
    };
    QTest::mouseClick(f.Button("BProcess"), Qt::LeftButton);
    QVERIFY(checked);
  }

  void addOpensTheFilterInForceAndTakesTheConfirmedFilter() {
    TWindowFixture f;
    QStringList shownFilters;
    f.toolkit.FileAnswer = [&](QFileDialog& d, QStringList& files, QString& filter) {
      shownFilters << d.selectedNameFilter();
      if (shownFilters.size() == 1) {
        // How SelectLog is set up.
        EXPECT_DIALOG(d.windowTitle() == "Select file...");
        EXPECT_DIALOG(d.acceptMode() == QFileDialog::AcceptOpen);
        EXPECT_DIALOG(d.fileMode() == QFileDialog::ExistingFiles);
        EXPECT_DIALOG(d.nameFilters() == kSelectLogFilters);
        EXPECT_DIALOG(d.defaultSuffix().isEmpty());
      }
      files = QStringList{"/g/result.log", "/h/result.log"};
      filter = kSelectLogFilters[3];
      return shownFilters.size() == 1;  // the second showing is cancelled
    };
    QTest::mouseClick(f.Button("BAddLog"), Qt::LeftButton);
    QTest::mouseClick(f.Button("BAddLog"), Qt::LeftButton);
    QCOMPARE(dialog_failures_, QStringList());
    QCOMPARE(shownFilters, (QStringList{kSelectLogFilters[0], kSelectLogFilters[3]}));
    QCOMPARE(Items(f.List()), (QStringList{"/g/result.log", "/h/result.log"}));
    QVERIFY(f.window.Form().CurrentKind == TInputKind::kLog);
    // Cancelling Add over a list that holds items leaves its commands enabled.
    QVERIFY(f.ListCommandsEnabled());
  }

  void listButtonsAndSelectionFollowTheModels() {
    TWindowFixture f;
    QListWidget* list = f.List();
    f.Add({"/g/a.dat", "/g/b.dat", "/g/c.dat", "/g/d.dat"}, kSelectLogFilters[0]);
    QCOMPARE(Items(list), (QStringList{"/g/a.dat", "/g/b.dat", "/g/c.dat", "/g/d.dat"}));
    QVERIFY(f.ListCommandsEnabled());

    // A click, then a Ctrl-click toggling a second item: the model learns the selection.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(1)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(2)).center());
    QCOMPARE(f.window.Form().LogList.Selected, (std::vector<bool>{false, true, true, false}));

    QTest::mouseClick(f.Button("BRemLog"), Qt::LeftButton);
    QCOMPARE(Items(list), (QStringList{"/g/a.dat", "/g/d.dat"}));
    QCOMPARE(SelectedRows(list), QList<int>());
    QCOMPARE(list->currentRow(), 1);

    // Adding the same file again lists it twice; another filter starts the list anew.
    f.Add({"/g/a.dat"}, kSelectLogFilters[0]);
    QCOMPARE(Items(list), (QStringList{"/g/a.dat", "/g/d.dat", "/g/a.dat"}));
    f.Add({"/g/menus.trc"}, kSelectLogFilters[1]);
    QCOMPARE(Items(list), (QStringList{"/g/menus.trc"}));

    QTest::mouseClick(f.Button("BClearAll"), Qt::LeftButton);
    QCOMPARE(list->count(), 0);
    QVERIFY(f.ListCommandsDisabled());

    // Cancelling Add over the empty list leaves the commands disabled.
    QTest::mouseClick(f.Button("BAddLog"), Qt::LeftButton);
    QVERIFY(f.ListCommandsDisabled());
  }

  void deleteKeyRemovesTheSelectedItems() {
    TWindowFixture f;
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QListWidget* list = f.List();
    f.Add({"/g/1.dat", "/g/2.dat", "/g/3.dat", "/g/4.dat"}, kSelectLogFilters[0]);
    list->item(1)->setSelected(true);
    list->item(2)->setSelected(true);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(Items(list), (QStringList{"/g/1.dat", "/g/4.dat"}));
    QCOMPARE(list->currentRow(), 1);

    // With nothing selected Delete removes nothing.
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(Items(list), (QStringList{"/g/1.dat", "/g/4.dat"}));

    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(list->count(), 0);
    QVERIFY(f.ListCommandsDisabled());
  }

  void saveListWritesTheProjectList() {
    TWindowFixture f;
    f.Add({"/g/a.log", "/g/b.log"}, kSelectLogFilters[3]);
    const QString target = Scratch("run.lst");
    f.toolkit.FileAnswer =
        SaveAnswer("Select file...", {"Project list files (*.lst)"}, "lst", target);
    QTest::mouseClick(f.Button("BSaveList"), Qt::LeftButton);
    QCOMPARE(dialog_failures_, QStringList());
    QCOMPARE(ReadAll(target), QByteArray("/g/a.log\r\n/g/b.log\r\n"));
    QVERIFY(f.toolkit.Boxes.empty());
  }

  void batchRunMovesTheBarsAndEndsWithTheCompletionBox() {
    TWindowFixture f;
    f.Add({"/g/a.dat", "/g/b.dat", "/g/c.dat"}, kSelectLogFilters[0]);
    const QString out = Scratch("out/run");
    f.toolkit.FolderAnswers = {out, out};
    f.toolkit.QuestionAnswers = {false, true};  // No returns to the chooser, then Yes
    std::vector<TSeen> seen;
    f.toolkit.AfterMessages = [&] { seen.push_back(f.Look()); };

    QTest::mouseClick(f.Button("BProcess"), Qt::LeftButton);

    // The chooser opened at the working folder, and after the No as the user left it; the
    // folder was created after the Yes.
    QCOMPARE(f.toolkit.ChooserTitles, (QStringList{"Select Directory", "Select Directory"}));
    QCOMPARE(f.toolkit.ChooserStarts,
             (QStringList{QDir::toNativeSeparators(scratch_->path()), out}));
    QVERIFY(QFileInfo(out).isDir());
    QCOMPARE(f.handlers.Handled, (std::vector<std::string>{"/g/a.dat", "/g/b.dat", "/g/c.dat"}));

    // The window followed every step: the per-file bar in its four steps, the overall bar at
    // the share of files finished, the status line, Stop enabled and the commands disabled.
    QList<int> progress, total;
    for (const TSeen& s : seen) {
      if (progress.isEmpty() || progress.back() != s.Progress) progress << s.Progress;
      if (total.isEmpty() || total.back() != s.Total) total << s.Total;
      QVERIFY(!s.Add && !s.Process);
    }
    QCOMPARE(progress, (QList<int>{25, 50, 75, 100, 25, 50, 75, 100, 25, 50, 75, 100}));
    QCOMPARE(total, (QList<int>{0, 33, 66}));
    QCOMPARE(seen.front().Message, QStringLiteral("Processing a.dat..."));
    QCOMPARE(seen.back().Message, QStringLiteral("Processing c.dat..."));
    QVERIFY(seen.front().Stop);

    QCOMPARE(f.toolkit.Boxes.size(), size_t{3});
    for (int i : {0, 1}) {
      QCOMPARE(f.toolkit.Boxes[i].Icon, QMessageBox::Question);
      // The question names the folder it will make.
      QCOMPARE(f.toolkit.Boxes[i].Text,
               QStringLiteral("The specified directory does not exist. Create it?\n\n") + out);
    }
    const TBox& done = f.toolkit.Boxes[2];
    QCOMPARE(done.Title, QStringLiteral("Process status:"));
    QCOMPARE(done.Text, QStringLiteral("Operation complete!"));
    QCOMPARE(done.Icon, QMessageBox::Information);
    // Behind the box the window already shows the run's end.
    QCOMPARE(done.Window.Progress, 0);
    QCOMPARE(done.Window.Total, 0);
    QVERIFY(done.Window.Message.isEmpty());
    QVERIFY(done.Window.Extracted.isEmpty());

    QCOMPARE(ReadAll(out + "/result.log"),
             QByteArray("#Format: DAT\r\n#Source: /g/a.dat\r\n#Format: DAT\r\n#Source: /g/b.dat\r\n"
                        "#Format: DAT\r\n#Source: /g/c.dat\r\n"));
    const TSeen after = f.Look();
    QVERIFY(after.Add && after.Process && !after.Stop);
    QVERIFY(f.ListCommandsEnabled());
    QCOMPARE(QDir::currentPath(), QFileInfo(out).absoluteFilePath());
  }

  void packageRunExtractsThroughTheWindow() {
    TWindowFixture f(true);
    std::vector<testing::TPackageEntry> entries;
    for (int i = 0; i < 8; ++i) {
      entries.push_back({std::string("e.tga\0", 6), std::string(100 + i, static_cast<char>(i))});
    }
    QVERIFY(QDir(scratch_->path()).mkpath("game"));
    QVERIFY(QDir(scratch_->path()).mkpath("out"));
    const QString menu = Scratch("game/menu.dat"), sounds = Scratch("game/sounds.dat");
    for (const QString& path : {menu, sounds}) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray::fromStdString(testing::BuildPackage(entries)));
    }
    f.Add({menu, sounds}, kSelectLogFilters[0]);
    f.toolkit.FolderAnswers = {Scratch("out")};
    std::vector<TSeen> seen;
    f.toolkit.AfterMessages = [&] { seen.push_back(f.Look()); };

    QTest::mouseClick(f.Button("BProcess"), Qt::LeftButton);

    QCOMPARE(f.toolkit.Boxes.size(), size_t{1});
    QCOMPARE(f.toolkit.Boxes[0].Text, QStringLiteral("Operation complete!"));
    QCOMPARE(ReadAll(Scratch("out/tga/00000007.tga")), QByteArray(107, '\7'));
    const QByteArray log = ReadAll(Scratch("out/result.log"));
    QVERIFY2(log.startsWith("#Format: DAT\r\n#Source: " + menu.toLocal8Bit() + "\r\n"),
             log.constData());
    QCOMPARE(log.count("#Source: "), 2);

    // Both bars moved while the packages were extracted, and the status line named each.
    QSet<int> progress, total;
    QSet<QString> messages;
    for (const TSeen& s : seen) {
      progress << s.Progress;
      total << s.Total;
      messages << s.Message;
    }
    // (Written a few at once, the entries of a small package may move it in one jump.)
    QVERIFY(std::any_of(progress.begin(), progress.end(), [](int p) { return p > 0; }));
    QCOMPARE(total, (QSet<int>{0, 50}));
    QVERIFY(messages.contains("Processing menu.dat..."));
    QVERIFY(messages.contains("Processing sounds.dat..."));
  }

  void cancellingTheChooserHandlesNoFile() {
    TWindowFixture f;
    f.Add({"/g/a.dat"}, kSelectLogFilters[0]);
    QTest::mouseClick(f.Button("BProcess"), Qt::LeftButton);  // no folder answer: cancelled
    QVERIFY(f.handlers.Handled.empty());
    QCOMPARE(f.toolkit.Boxes.size(), size_t{1});
    QCOMPARE(f.toolkit.Boxes[0].Text, QStringLiteral("Operation complete!"));
    QCOMPARE(f.Look().Extracted, QStringLiteral("Extracted: 0"));
    QVERIFY(!QFile::exists(Scratch("result.log")));
  }

  void stopPressedDuringARunEndsItAfterTheFileInHand() {
    TWindowFixture f;
    f.Add({"/g/a.dat", "/g/b.dat", "/g/c.dat"}, kSelectLogFilters[0]);
    f.toolkit.FolderAnswers = {scratch_->path()};
    auto* stop = Child<QPushButton>(f.window, "Stop");
    bool stopSeenDisabled = false;
    f.handlers.During = [&](const std::string& path) {
      if (path != "/g/a.dat") return;
      // A click waiting in the queue, handled when the run lets messages run.
      QMetaObject::invokeMethod(stop, &QPushButton::click, Qt::QueuedConnection);
      f.toolkit.ProcessMessages();
      stopSeenDisabled = !stop->isEnabled();
    };
    QTest::mouseClick(f.Button("BProcess"), Qt::LeftButton);
    QVERIFY(stopSeenDisabled);
    QCOMPARE(f.handlers.Handled, (std::vector<std::string>{"/g/a.dat"}));
    QCOMPARE(f.toolkit.Boxes.back().Text, QString::fromLatin1(TMainForm::kStoppedText));
    QCOMPARE(ReadAll(Scratch("result.log")), QByteArray("#Format: DAT\r\n#Source: /g/a.dat\r\n"));
  }

  void closingDuringARunClosesTheWindowAfterTheRun_data() {
    QTest::addColumn<bool>("byExitButton");
    QTest::newRow("close box") << false;
    QTest::newRow("Exit button") << true;
  }
  void closingDuringARunClosesTheWindowAfterTheRun() {
    QFETCH(bool, byExitButton);
    TWindowFixture f;
    f.Add({"/g/a.dat", "/g/b.dat"}, kSelectLogFilters[0]);
    f.toolkit.FolderAnswers = {scratch_->path()};
    bool visibleAfterClose = false;
    QString statusAfterClose;
    bool stopAfterClose = true;
    f.handlers.During = [&](const std::string& path) {
      if (path != "/g/a.dat") return;
      if (byExitButton) {
        QMetaObject::invokeMethod(f.Button("BExit"), &QToolButton::click, Qt::QueuedConnection);
      } else {
        QMetaObject::invokeMethod(&f.window, &QWidget::close, Qt::QueuedConnection);
      }
      f.toolkit.ProcessMessages();
      visibleAfterClose = f.window.isVisible();
      statusAfterClose = f.Look().Message;
      stopAfterClose = f.Look().Stop;
    };
    QTest::mouseClick(f.Button("BProcess"), Qt::LeftButton);
    // Closing pressed Stop: the run ended after the file in hand, and the status line said
    // that the window would close.
    QVERIFY(visibleAfterClose);
    QVERIFY2(statusAfterClose.endsWith("(stopping after this file; then Skerrow closes)"),
             qPrintable(statusAfterClose));
    QVERIFY(!stopAfterClose);
    QCOMPARE(f.handlers.Handled.size(), size_t{1});
    QCOMPARE(f.toolkit.Boxes.back().Text, QString::fromLatin1(TMainForm::kStoppedText));
    QVERIFY(f.toolkit.Boxes.back().Window.Visible);
    QVERIFY(!f.window.isVisible());
  }

  void errorDisplayShowsTheMessageWithItsFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Cannot open file /g/b.dat"
                            << "Cannot open file /g/b.dat.";
    QTest::newRow("full stop") << "Stream read error."
                               << "Stream read error.";
    QTest::newRow("exclamation") << "Unable to go on!"
                                 << "Unable to go on!";
  }
  void errorDisplayShowsTheMessageWithItsFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    TWindowFixture f;
    f.Add({"/g/a.dat", "/g/b.dat", "/g/c.dat"}, kSelectLogFilters[0]);
    f.toolkit.FolderAnswers = {scratch_->path()};
    f.handlers.During = [&](const std::string& path) {
      if (path == "/g/b.dat") throw Error(ToBytes(message));
    };
    QTest::mouseClick(f.Button("BProcess"), Qt::LeftButton);
    QCOMPARE(f.toolkit.Boxes.size(), size_t{1});
    const TBox& box = f.toolkit.Boxes[0];
    QCOMPARE(box.Title, QStringLiteral("Skerrow"));
    QCOMPARE(box.Text, shown);
    QCOMPARE(box.Icon, QMessageBox::Critical);
    // The run ended there: the third file untouched, the result log of the first written; the
    // window shows the run as ended (nothing to stop, the status line says where and that the
    // log was written) with the bars where it stopped.
    QCOMPARE(f.handlers.Handled.size(), size_t{2});
    QVERIFY(!f.Look().Stop);
    QCOMPARE(f.Look().Message,
             QStringLiteral("Failed at b.dat: ") + message + "; result log of 1 file written");
    QCOMPARE(f.Look().Progress, 50);
    QVERIFY(QFile::exists(Scratch("result.log")));
    // The window takes commands again.
    QVERIFY(f.Look().Add);
  }

  void droppedFilesAreAddedByTheirKind() {
    TWindowFixture f;
    QListWidget* list = f.List();
    QVERIFY(Drop(list, Urls({"/g/a.dat", "/g/B.DAT"})));
    QCOMPARE(Items(list), (QStringList{"/g/a.dat", "/g/B.DAT"}));
    QVERIFY(f.window.Form().CurrentKind == TInputKind::kPackage);
    QVERIFY(f.ListCommandsEnabled());

    // Another kind replaces the list after a warning, answered Replace here.
    QVERIFY(Drop(list, Urls({"/g/menus.trc"})));
    QCOMPARE(f.toolkit.Boxes.size(), size_t{1});
    QCOMPARE(f.toolkit.Boxes[0].Title, QString::fromLatin1(TMainForm::kReplaceListTitle));
    QCOMPARE(f.toolkit.Boxes[0].Text,
             QStringLiteral("Replace the 2 packages in the list with 1 block description?"));
    QCOMPARE(f.toolkit.Boxes[0].Icon, QMessageBox::Warning);
    QCOMPARE(Items(list), (QStringList{"/g/menus.trc"}));
    QCOMPARE(f.window.Form().SelectLog.FilterIndex, 2);

    // Mixed kinds are refused with a message and change nothing.
    QVERIFY(Drop(list, Urls({"/g/a.dat", "/g/result.log"})));
    QCOMPARE(f.toolkit.Boxes.size(), size_t{2});
    QCOMPARE(f.toolkit.Boxes[1].Text, QString::fromLatin1(TMainForm::kMixedDropText) + ".");
    QCOMPARE(f.toolkit.Boxes[1].Icon, QMessageBox::Critical);
    QCOMPARE(Items(list), (QStringList{"/g/menus.trc"}));

    // Only local files are taken at all.
    QVERIFY(!Drop(list, {QUrl("https://example.org/a.dat")}));
    QVERIFY(!Drop(list, {}, "just some text"));
    QCOMPARE(Items(list), (QStringList{"/g/menus.trc"}));
  }

  // Files named on the command line (a file manager's "Open with") go the way of a drop: added
  // by their kind, a mixed set refused with the drop's message in the window.
  void filesFromTheCommandLineAreAddedAsADropAddsThem() {
    TWindowFixture f;
    f.window.AddFiles({"/g/menu.dat", "/g/sounds.dat"});
    QCOMPARE(Items(f.List()), (QStringList{"/g/menu.dat", "/g/sounds.dat"}));
    QVERIFY(f.window.Form().CurrentKind == TInputKind::kPackage);
    QVERIFY(f.ListCommandsEnabled());

    f.window.AddFiles({"/g/menus.trc", "/g/notes.txt"});
    QCOMPARE(f.toolkit.Boxes.size(), size_t{1});
    QCOMPARE(f.toolkit.Boxes[0].Text, QString::fromLatin1(TMainForm::kMixedDropText) + ".");
    QCOMPARE(Items(f.List()), (QStringList{"/g/menu.dat", "/g/sounds.dat"}));
  }

  // A drop anywhere on the window adds the files as a drop on the list does; the results pane
  // never pastes them as text, but still takes a drag of text.
  void filesDroppedAnywhereOnTheWindowAreAdded() {
    TWindowFixture f;
    auto* results = Child<QTextEdit>(f.window, "Results");
    results->setPlainText(QStringLiteral("notes"));
    QVERIFY(DropOn(results->viewport(), Urls({"/g/a.dat"})));
    QCOMPARE(Items(f.List()), (QStringList{"/g/a.dat"}));
    QCOMPARE(results->toPlainText(), QStringLiteral("notes"));

    QVERIFY(DropOn(Child<QGroupBox>(f.window, "GroupBox1"), Urls({"/g/b.dat"})) ||
            DropOn(&f.window, Urls({"/g/b.dat"})));
    QCOMPARE(Items(f.List()), (QStringList{"/g/a.dat", "/g/b.dat"}));
    QVERIFY(f.window.acceptDrops());

    // Text dragged within the pane is the pane's own business.
    QVERIFY(DropOn(results->viewport(), {}, QStringLiteral(" more")));
    QVERIFY(results->toPlainText().contains(QStringLiteral("more")));
    QCOMPARE(Items(f.List()), (QStringList{"/g/a.dat", "/g/b.dat"}));
  }

  // Each tool button names its command in a tooltip and keeps its picture without a caption;
  // the keys run the commands as clicks would, Escape stops a run.
  void toolButtonsHaveTooltipsAndTheCommandsHaveKeys() {
    TWindowFixture f;
    const struct {
      const char* button;
      const char* tip;
    } tips[] = {{"BAddLog", "Add files..."}, {"BSaveList", "Save list..."}, {"BRemLog", "Remove"},
                {"BClearAll", "Clear all"},  {"BProcess", "Process..."},    {"BExit", "Exit"}};
    for (const auto& t : tips) {
      QCOMPARE(f.Button(t.button)->toolTip(), QString::fromLatin1(t.tip));
      QVERIFY(f.Button(t.button)->text().isEmpty() ||
              f.Button(t.button)->toolButtonStyle() == Qt::ToolButtonIconOnly);
      QVERIFY(!f.Button(t.button)->icon().isNull());
    }

    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    int addDialogs = 0;
    f.toolkit.FileAnswer = [&](QFileDialog&, QStringList& chosen, QString& shown) {
      ++addDialogs;
      chosen = QStringList{"/g/a.dat", "/g/b.dat"};
      shown = kSelectLogFilters[0];
      return true;
    };
    QTest::keyClick(&f.window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(addDialogs, 1);
    QCOMPARE(Items(f.List()), (QStringList{"/g/a.dat", "/g/b.dat"}));
    f.toolkit.FileAnswer = nullptr;

    // Process by Ctrl+R and by F5; Escape during the run stops it after the file in hand.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_R, Qt::ControlModifier}, std::pair{Qt::Key_F5, Qt::NoModifier}}) {
      f.handlers.Handled.clear();
      f.toolkit.FolderAnswers = {scratch_->path()};
      f.handlers.During = [&](const std::string&) {
        QTest::keyClick(&f.window, Qt::Key_Escape);
        f.toolkit.ProcessMessages();
      };
      QTest::keyClick(&f.window, key, modifiers);
      QCOMPARE(f.handlers.Handled, std::vector<std::string>{"/g/a.dat"});
      QCOMPARE(f.toolkit.Boxes.back().Text, QString::fromLatin1(TMainForm::kStoppedText));
    }
    f.handlers.During = nullptr;

    // Save list by Ctrl+S; Clear all by Ctrl+Shift+Delete; a disabled command's key does
    // nothing.
    const QString target = Scratch("keys.lst");
    f.toolkit.FileAnswer =
        SaveAnswer("Select file...", {"Project list files (*.lst)"}, "lst", target);
    QTest::keyClick(&f.window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadAll(target), QByteArray("/g/a.dat\r\n/g/b.dat\r\n"));
    QTest::keyClick(&f.window, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.List()->count(), 0);
    f.toolkit.FileAnswer = [&](QFileDialog&, QStringList&, QString&) {
      QTest::qFail("a disabled Save list opened its dialog", __FILE__, __LINE__);
      return false;
    };
    QTest::keyClick(&f.window, Qt::Key_S, Qt::ControlModifier);
    f.toolkit.FileAnswer = nullptr;

    // Delete in the results pane deletes text, not list items.
    f.Add({"/g/a.dat"}, kSelectLogFilters[0]);
    auto* results = Child<QTextEdit>(f.window, "Results");
    results->setFocus();
    results->setPlainText(QStringLiteral("xy"));
    results->moveCursor(QTextCursor::Start);
    f.List()->item(0)->setSelected(true);
    QTest::keyClick(results, Qt::Key_Delete);
    QCOMPARE(results->toPlainText(), QStringLiteral("y"));
    QCOMPARE(f.List()->count(), 1);

    // Ctrl+Q closes the window.
    QTest::keyClick(&f.window, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!f.window.isVisible());
  }

  // A long path shows its end in the list, and the whole path in the item's tooltip; the tool
  // bar says what the list holds.
  void longPathsShowTheirFileNameAndTheListSaysWhatItHolds() {
    TWindowFixture f;
    const QString deep = QStringLiteral("/") +
                         QString(QStringLiteral("very-long-folder/")).repeated(20) +
                         QStringLiteral("menu.dat");
    f.Add({deep, "/g/b.dat"}, kSelectLogFilters[0]);
    // A row is as wide as the list, which never scrolls sideways, so the path is shortened to
    // the row rather than cut off at the list's edge.
    QCOMPARE(f.List()->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(f.List()->visualItemRect(f.List()->item(0)).width(), f.List()->viewport()->width());
    QCOMPARE(f.List()->item(0)->toolTip(), deep);
    QCOMPARE(Child<QLabel>(f.window, "ListKind")->text(), QStringLiteral("2 packages"));
    // So also once the list is long enough for its vertical scroll bar, which narrows the rows.
    f.Add(QStringList(30, deep), kSelectLogFilters[0]);
    QTRY_VERIFY(f.List()->verticalScrollBar()->isVisible());
    QCOMPARE(f.List()->horizontalScrollBar()->maximum(), 0);
    QTRY_COMPARE(f.List()->visualItemRect(f.List()->item(31)).width(),
                 f.List()->viewport()->width());
    f.Add({"/t/menus.trc"}, kSelectLogFilters[1]);
    QCOMPARE(Child<QLabel>(f.window, "ListKind")->text(), QStringLiteral("1 block description"));
  }

  // A path too long for its room keeps its start and its whole file name; only a file name
  // that does not fit alone loses its own middle.
  void elidedPathsKeepTheirFileName() {
    const QFontMetrics metrics(QApplication::font());
    const QString ellipsis(QChar(0x2026));
    const QString folders = QString(QStringLiteral("/very-long-folder")).repeated(12);
    const QString longName = QString(QStringLiteral("chapter-two-")).repeated(8) + ".dat";
    const struct {
      QString Path;
      int Width;
      QString Start;  // what the shown text begins with
      QString End;    // and ends with
    } cases[] = {
        {"/g/menu.dat", 1000, "/g/menu.dat", "/g/menu.dat"},
        {folders + "/menu.dat", 300, "/very-long", "/menu.dat"},
        {folders + "\\menu.dat", 300, "/very-long", "\\menu.dat"},
        {folders + "/" + longName, 120, "/chap", ".dat"},
        {longName, 120, "chap", ".dat"},
    };
    for (const auto& c : cases) {
      const QString shown = ElidedPath(c.Path, metrics, c.Width);
      QVERIFY2(metrics.horizontalAdvance(shown) <= c.Width, qPrintable(shown));
      QVERIFY2(shown.startsWith(c.Start), qPrintable(shown));
      QVERIFY2(shown.endsWith(c.End), qPrintable(shown));
      QCOMPARE(shown.contains(ellipsis), shown != c.Path);
    }
  }

  // The keyboard reaches every control: Tab walks the tool buttons, the list, the report, Save
  // results and Stop in this order and round again, Shift+Tab walks back, and neither types
  // into the report nor selects it. A tool button runs its command on Space; Save results has
  // a key of its own.
  void tabWalksEveryControlAndLeavesTheReportAlone() {
    TWindowFixture f;
    f.Add({"/g/a.dat", "/g/b.dat"}, kSelectLogFilters[0]);
    // Everything enabled, as while a run has a report to save.
    f.window.Form().SaveLog.Enabled = true;
    f.window.Form().Stop.Enabled = true;
    f.window.Form().Results.Text = "menu.dat: 3 entries\n";
    f.window.SyncFromModels();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    auto* results = Child<QTextEdit>(f.window, "Results");
    const QString report = results->toPlainText();

    const QStringList order = {"BAddLog", "BSaveList", "BRemLog", "BClearAll", "BCheck", "BProcess",
                               "BExit",   "LogList",   "Results", "SaveLog",   "Stop",   "BAddLog"};
    f.Button("BAddLog")->setFocus();
    QStringList forward{QApplication::focusWidget()->objectName()};
    for (qsizetype i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      forward << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(forward, order);
    QStringList backward{QApplication::focusWidget()->objectName()};
    for (qsizetype i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      backward.prepend(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(backward, order);
    QCOMPARE(results->toPlainText(), report);
    QVERIFY(!results->textCursor().hasSelection());

    // A disabled control is passed over.
    f.window.Form().Stop.Enabled = false;
    f.window.SyncFromModels();
    Child<QPushButton>(f.window, "SaveLog")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.Button("BAddLog"));

    int dialogs = 0;
    QString title;
    f.toolkit.FileAnswer = [&](QFileDialog& d, QStringList&, QString&) {
      ++dialogs;
      title = d.windowTitle();
      return false;
    };
    QTest::keyClick(f.Button("BAddLog"), Qt::Key_Space);
    QCOMPARE(dialogs, 1);
    QCOMPARE(title, QStringLiteral("Select file..."));
    QTest::keyClick(f.List(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(dialogs, 2);
    QCOMPARE(title, QStringLiteral("Select target..."));
  }

  // A run ends with the keyboard on the list, where Delete removes again; undo in the report
  // takes back what the user typed, never the run's lines.
  void aRunGivesTheKeyboardBackToTheListAndUndoKeepsItsReport() {
    TWindowFixture f;
    f.Add({"/g/a.dat", "/g/b.dat"}, kSelectLogFilters[0]);
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    auto* results = Child<QTextEdit>(f.window, "Results");
    results->setFocus();
    QTest::keyClicks(results, "note");
    f.toolkit.FolderAnswers = {scratch_->path()};
    QWidget* focusDuring = nullptr;
    f.handlers.During = [&](const std::string&) { focusDuring = QApplication::focusWidget(); };
    QTest::keyClick(results, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.handlers.Handled.size(), size_t{2});
    QCOMPARE(focusDuring, static_cast<QWidget*>(results));  // the run leaves it where it was
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.List()));

    const QString report = results->toPlainText();
    QVERIFY2(report.startsWith("a.dat: nothing written\nb.dat: nothing written\nDone: "),
             qPrintable(report));
    QVERIFY(!results->document()->isUndoAvailable());
    results->setFocus();
    results->moveCursor(QTextCursor::End);
    QTest::keyClicks(results, "x");
    QCOMPARE(results->toPlainText(), report + "x");
    QTest::keyClick(results, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(results, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(results->toPlainText(), report);

    f.List()->setFocus();
    f.List()->item(0)->setSelected(true);
    QTest::keyClick(f.List(), Qt::Key_Delete);
    QCOMPARE(Items(f.List()), (QStringList{"/g/b.dat"}));
  }

  // Boxes are wide enough for their titles; the error display is titled as the window is.
  void messageBoxesShowTheirWholeTitle() {
    TWindowFixture f;
    f.Add({"/g/a.dat"}, kSelectLogFilters[0]);
    f.toolkit.FolderAnswers = {scratch_->path()};
    f.toolkit.ShowBoxes = true;
    QTest::mouseClick(f.Button("BProcess"), Qt::LeftButton);
    QCOMPARE(f.toolkit.Boxes.back().Title, QStringLiteral("Process status:"));
    QVERIFY2(f.toolkit.Boxes.back().Width >= f.toolkit.Boxes.back().TitleWidth,
             qPrintable(QString::number(f.toolkit.Boxes.back().Width)));
    QVERIFY(f.toolkit.Boxes.back().TitleWidth > TQtToolkit::kTitleBarRoom);
  }

  void dropsAreRefusedDuringARun() {
    TWindowFixture f;
    f.Add({"/g/a.dat"}, kSelectLogFilters[0]);
    f.toolkit.FolderAnswers = {scratch_->path()};
    std::optional<bool> taken;
    f.handlers.During = [&](const std::string&) { taken = Drop(f.List(), Urls({"/g/b.dat"})); };
    QTest::mouseClick(f.Button("BProcess"), Qt::LeftButton);
    QCOMPARE(taken, std::optional<bool>(false));
    QCOMPARE(Items(f.List()), (QStringList{"/g/a.dat"}));
  }

  void saveResultsWritesThePaneAsRichText() {
    TWindowFixture f;
    auto* results = Child<QTextEdit>(f.window, "Results");
    auto* saveLog = Child<QPushButton>(f.window, "SaveLog");
    f.Add({"/g/a.dat"}, kSelectLogFilters[0]);
    f.toolkit.FolderAnswers = {scratch_->path()};
    // The user types into the pane while the file is handled; the report follows on lines of
    // its own, and the pane scrolls to show them.
    f.handlers.During = [&](const std::string&) { QTest::keyClicks(results, "abc"); };
    QTest::mouseClick(f.Button("BProcess"), Qt::LeftButton);
    const QStringList lines = results->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("abc"));
    QCOMPARE(lines[1], QStringLiteral("a.dat: nothing written"));
    QVERIFY2(lines[2].startsWith("Done: 1 file, nothing written, "), qPrintable(lines[2]));
    QVERIFY(saveLog->isEnabled());

    // The dialog offers Rich Text first; choosing the text filter makes ".txt" the suffix.
    const QString target = Scratch("run1.txt");
    const auto answer = SaveAnswer(
        "Select target...", {"Rich Text Format (*.rtf)", "Text files (*.txt)"}, "rtf", target);
    QString suffixForText;
    f.toolkit.FileAnswer = [&](QFileDialog& d, QStringList& files, QString& shown) {
      const bool ok = answer(d, files, shown);
      emit d.filterSelected(QStringLiteral("Text files (*.txt)"));
      suffixForText = d.defaultSuffix();
      return ok;
    };
    f.toolkit.Boxes.clear();
    QTest::mouseClick(saveLog, Qt::LeftButton);
    QCOMPARE(dialog_failures_, QStringList());
    QCOMPARE(suffixForText, QStringLiteral("txt"));
    const QByteArray rtf = ReadAll(target);
    QVERIFY2(rtf.startsWith("{\\rtf1") && rtf.contains("abc\\par\r\na.dat: nothing written"),
             rtf.constData());
    QCOMPARE(f.toolkit.Boxes.size(), size_t{1});
    QCOMPARE(f.toolkit.Boxes[0].Title, QStringLiteral("Operation status"));
    QCOMPARE(f.toolkit.Boxes[0].Text, QStringLiteral("run1.txt"));
    QCOMPARE(f.toolkit.Boxes[0].Icon, QMessageBox::Information);
    QVERIFY(!saveLog->isEnabled());
  }

  // The folder chooser itself, shown for real and worked by a user's clicks and keys.
  void folderChooserReturnsTheFieldEvenForAFolderNotYetThere() {
    TQtToolkit toolkit;
    TMainWindow window(toolkit);
    QVERIFY(QDir(scratch_->path()).mkdir("picked"));
    const QString start = QDir::toNativeSeparators(scratch_->path());
    const QString typed = QDir::toNativeSeparators(Scratch("new/deeper"));
    QString title, field, fieldAfterPick;
    QTimer::singleShot(0, [&] {
      auto* chooser = qobject_cast<TFolderChooser*>(QApplication::activeModalWidget());
      if (chooser == nullptr) return;
      title = chooser->windowTitle();
      field = chooser->PathField()->text();
      // Picking a folder in the tree puts its full path into the field.
      auto* folders = qobject_cast<QFileSystemModel*>(chooser->FolderTree()->model());
      chooser->FolderTree()->setCurrentIndex(folders->index(Scratch("picked")));
      fieldAfterPick = chooser->PathField()->text();
      chooser->PathField()->clear();
      QTest::keyClicks(chooser->PathField(), typed);
      chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    TFolderChoice choice{ToBytes(scratch_->path()), ToBytes(scratch_->path())};
    QVERIFY(toolkit.BrowseForFolder("Select Directory", choice));
    QCOMPARE(title, QStringLiteral("Select Directory"));
    QCOMPARE(field, start);
    QCOMPARE(fieldAfterPick, QDir::toNativeSeparators(Scratch("picked")));
    QCOMPARE(FromBytes(choice.Field), typed);
    QVERIFY(!QFileInfo::exists(typed));  // creating it is the run's business

    QTimer::singleShot(0, [&] {
      if (auto* chooser = qobject_cast<TFolderChooser*>(QApplication::activeModalWidget())) {
        chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
      }
    });
    TFolderChoice unchanged{"/kept", "/kept"};
    QVERIFY(!toolkit.BrowseForFolder("Select Directory", unchanged));
    QCOMPARE(unchanged.Field, std::string("/kept"));
  }

  // A relative path typed into the field leaves the tree where it is, so the run can take the
  // path against the folder shown; New Folder makes a folder there and shows it.
  void folderChooserKeepsTheShownFolderForARelativePathAndMakesNewFolders() {
    QVERIFY(QDir(scratch_->path()).mkpath("base/b"));
    QVERIFY(QDir(scratch_->path()).mkpath("base/a"));
    const QString base = Scratch("base");
    TFolderChooser chooser;
    chooser.SetFolder(base, base);
    QVERIFY(chooser.FolderTree()->isSortingEnabled());
    chooser.PathField()->setText(QString());
    QTest::keyClicks(chooser.PathField(), QStringLiteral("relout"));
    QCOMPARE(chooser.Shown(), base);
    QCOMPARE(chooser.Folder(), QStringLiteral("relout"));

    chooser.NewFolderButton()->click();
    const QString made = QDir(base).filePath(TFolderChooser::kNewFolderName);
    QVERIFY(QFileInfo(made).isDir());
    QCOMPARE(chooser.Shown(), made);
    QCOMPARE(chooser.Folder(), QDir::toNativeSeparators(made));
    chooser.SetFolder(base, base);
    chooser.NewFolderButton()->click();
    QVERIFY(QFileInfo(made + " (2)").isDir());
  }

  void toolImagesAreSharpAtEachScaleAndGreyOnlyWhenDisabled() {
    for (int index = 0; index < kToolImageCount; ++index) {
      for (bool disabled : {false, true}) {
        QSvgRenderer svg(ToolImagePath(index, disabled));
        QVERIFY2(svg.isValid(), qPrintable(ToolImagePath(index, disabled)));
        QCOMPARE(svg.defaultSize(), QSize(16, 16));
      }
      const QIcon icon = ToolButtonIcon(index);
      for (qreal scale : {1.0, 2.0}) {
        // Drawn for the scale, not a 16-pixel image blown up.
        const QPixmap normal = icon.pixmap(QSize(16, 16), scale, QIcon::Normal);
        const QPixmap grey = icon.pixmap(QSize(16, 16), scale, QIcon::Disabled);
        QCOMPARE(normal.size(), QSize(16, 16) * scale);
        QCOMPARE(grey.size(), QSize(16, 16) * scale);
        QVERIFY(!IsGrey(normal.toImage()));
        QVERIFY(IsGrey(grey.toImage()));
        // Enabled, every picture has a good part in strong colour, so none looks disabled.
        const double share = StrongColourShare(normal.toImage());
        QVERIFY2(share >= 0.3,
                 qPrintable(ToolImagePath(index, false) + ": " + QString::number(share)));
      }
      const QImage one = icon.pixmap(QSize(16, 16), 1.0).toImage();
      const QImage two = icon.pixmap(QSize(16, 16), 2.0).toImage();
      QVERIFY(two != one.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
  }

 private:
  // Checks made inside a dialog answer, reported after the dialog has returned.
  QStringList dialog_failures_;
  void Note(bool ok, const char* what) {
    if (!ok) dialog_failures_ << QString::fromLatin1(what);
  }

  // The answer to a save dialog that must be set up with this title, these filters and the
  // suffix of the first, and ask before it overwrites: target is chosen.
  std::function<bool(QFileDialog&, QStringList&, QString&)> SaveAnswer(const QString& title,
                                                                       const QStringList& filters,
                                                                       const QString& suffix,
                                                                       const QString& target) {
    return [=, this](QFileDialog& d, QStringList& files, QString& shown) {
      EXPECT_DIALOG(d.windowTitle() == title);
      EXPECT_DIALOG(d.acceptMode() == QFileDialog::AcceptSave);
      EXPECT_DIALOG(d.nameFilters() == filters);
      EXPECT_DIALOG(d.defaultSuffix() == suffix);
      EXPECT_DIALOG(!d.testOption(QFileDialog::DontConfirmOverwrite));
      files = QStringList{target};
      shown = d.nameFilters().front();
      return true;
    };
  }
};

}  // namespace skerrow

QTEST_MAIN(skerrow::TMainWindowTest)
#include "main_window_test.moc"

#include "gui/main_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "app/view_rules.h"
#include "app/window_layout.h"
#include "gui/elided_path.h"
#include "gui/file_drops.h"
#include "gui/icons.h"
#include "gui/qt_toolkit.h"

namespace skerrow {

namespace {

using namespace window_layout;

void Place(QWidget* widget, const TRect& rect) {
  widget->setGeometry(rect.Left, rect.Top, rect.Width, rect.Height);
}

// List rows of the designed item height, no wider than the list, so that the list never
// scrolls sideways: a path too long for its row shows its file name whole and loses the middle
// of its folders.
class TListItemDelegate : public QStyledItemDelegate {
 public:
  explicit TListItemDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(kItemHeight, option.fontMetrics.height()));
    // No width of its own: a row spans the list as wide as the list is now, also after its
    // vertical scroll bar has come or gone.
    size.setWidth(1);
    return size;
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The style keeps a margin on either side of the text.
    const QStyle* style = list_->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
    option->text = ElidedPath(option->text, option->fontMetrics, option->rect.width() - 2 * margin);
    option->textElideMode = Qt::ElideNone;
  }

 private:
  QListWidget* list_;
};

}  // namespace

TMainWindow::TMainWindow(TQtToolkit& toolkit, THandlerSet& handlers, QWidget* parent)
    : QWidget(parent), toolkit_(toolkit), form_(toolkit, handlers) {
  toolkit_.Attach(this);
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromLatin1(TMainForm::kTitle));
  setWindowIcon(ApplicationIcon());
  // A fixed frame with a close box only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(TMainForm::kClientWidth, TMainForm::kClientHeight);

  tool_bar_ = new QWidget(this);
  tool_bar_->setObjectName(QStringLiteral("ToolBar1"));
  Place(tool_bar_, kToolBar);
  // Left to right, as on the tool bar.
  int slot = 0;
  for (const TCommand& command : kCommands) {
    if (command.OnToolBar()) MakeToolButton(command, slot++);
  }

  // What the list holds, at the right end of the tool bar.
  list_kind_ = new QLabel(tool_bar_);
  list_kind_->setObjectName(QStringLiteral("ListKind"));
  Place(list_kind_, kListKind);
  list_kind_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  log_list_ = new QListWidget(this);
  log_list_->setObjectName(QStringLiteral("LogList"));
  Place(log_list_, kLogList);
  log_list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  log_list_->setSortingEnabled(false);
  log_list_->setUniformItemSizes(true);
  log_list_->setItemDelegate(new TListItemDelegate(log_list_));
  // A long path loses the middle of its folders, never its file name; the item's tooltip holds
  // it whole.
  log_list_->setTextElideMode(Qt::ElideMiddle);
  log_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(log_list_, &QListWidget::itemSelectionChanged, this, &TMainWindow::ListSelectionChanged);
  connect(log_list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!syncing_) form_.LogList.ItemIndex = row;
  });

  results_ = new QTextEdit(this);
  results_->setObjectName(QStringLiteral("Results"));
  Place(results_, kResults);
  // What the pane shows is what Save results writes: plain text, no pasted formatting.
  results_->setAcceptRichText(false);
  results_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  results_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves on to the next control rather than typing into the report.
  results_->setTabChangesFocus(true);
  connect(results_, &QTextEdit::textChanged, this, [this] {
    if (!syncing_) form_.Results.Text = ToBytes(results_->toPlainText());
  });

  BuildStatusGroup();

  // Files dropped anywhere on the window are added as a drop on the list is.
  auto* drops = new TFileDrops(this);
  drops->AcceptsDrops = [this] { return !form_.Running(); };
  drops->Watch(this);
  drops->Watch(log_list_->viewport());
  drops->Watch(results_->viewport());
  connect(drops, &TFileDrops::FilesDropped, this, &TMainWindow::DropFiles);

  MakeShortcuts();
  SetTabOrder();

  form_.FormCreate();
  SyncFromModels();
  log_list_->setFocus();
  CentreOnScreen();
}

TMainWindow::~TMainWindow() {
  form_.FormDestroy();
  toolkit_.Attach(nullptr);
}

QToolButton* TMainWindow::MakeToolButton(const TCommand& command, int slot) {
  auto* button = new QToolButton(tool_bar_);
  button->setObjectName(QString::fromLatin1(command.Control));
  Place(button, ToolButton(slot));
  button->setAutoRaise(true);
  // In the Tab order, as a Linux desktop's tool bars are; a click leaves the focus where it is.
  button->setFocusPolicy(Qt::TabFocus);
  button->setIconSize(QSize(16, 16));
  button->setIcon(ToolButtonIcon(command.ImageIndex));
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // "AddLog", "SaveList", ...
  button->setAccessibleName(QString::fromLatin1(command.Control + 1));
  button->setToolTip(QString::fromLatin1(command.ToolTip));
  connect(button, &QToolButton::clicked, this, [this, &command] { Run(command.Run); });
  tool_buttons_.emplace_back(button, &command);
  return button;
}

void TMainWindow::BuildStatusGroup() {
  group_box_ = new QGroupBox(QStringLiteral(" Process "), this);
  group_box_->setObjectName(QStringLiteral("GroupBox1"));
  Place(group_box_, kGroupBox);
  // A classic group frame: the caption sits on the frame's top line, so the controls keep
  // their designed places below it.
  group_box_->setStyleSheet(QStringLiteral(
      "QGroupBox#GroupBox1 { border: 1px solid palette(mid); border-radius: 2px;"
      " margin-top: 6px; }"
      "QGroupBox#GroupBox1::title { subcontrol-origin: margin; subcontrol-position: top left;"
      " left: 7px; padding: 0px; background-color: palette(window); }"));

  current_message_ = new QLabel(group_box_);
  current_message_->setObjectName(QStringLiteral("CurrentMessage"));
  current_message_->move(kCurrentMessage.Left, kCurrentMessage.Top);
  // Long status texts stop short of the buttons.
  current_message_->setMaximumWidth(kCurrentMessage.Width);

  extracted_ = new QLabel(group_box_);
  extracted_->setObjectName(QStringLiteral("Extracted"));
  extracted_->move(kExtracted.Left, kExtracted.Top);

  save_log_ = new QPushButton(FromBytes(form_.SaveLog.Caption), group_box_);
  save_log_->setObjectName(QStringLiteral("SaveLog"));
  Place(save_log_, kSaveLog);
  connect(save_log_, &QPushButton::clicked, this, [this] { Run(&TMainForm::SaveLogClick); });

  stop_ = new QPushButton(FromBytes(form_.Stop.Caption), group_box_);
  stop_->setObjectName(QStringLiteral("Stop"));
  Place(stop_, kStop);
  connect(stop_, &QPushButton::clicked, this, [this] { Run(&TMainForm::StopClick); });

  progress_ = new QProgressBar(group_box_);
  progress_->setObjectName(QStringLiteral("Progress"));
  Place(progress_, kProgress);
  progress_->setTextVisible(false);

  total_ = new QProgressBar(group_box_);
  total_->setObjectName(QStringLiteral("Total"));
  Place(total_, kTotal);
  total_->setTextVisible(false);
}

// The keys of the commands: each runs its command when the command is enabled, as a click
// would; a list-only key only while the list has the focus.
void TMainWindow::MakeShortcuts() {
  for (const TCommand& command : kCommands) {
    for (const char* key : command.Keys) {
      if (key == nullptr) continue;
      QWidget* scope = command.ListOnly ? static_cast<QWidget*>(log_list_) : this;
      auto* shortcut =
          new QShortcut(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText), scope);
      shortcut->setContext(command.ListOnly ? Qt::WidgetShortcut : Qt::WindowShortcut);
      connect(shortcut, &QShortcut::activated, this, [this, &command] {
        if (command.Enabled(form_)) Run(command.Run);
      });
    }
  }
}

// Tab goes through the tool buttons left to right, the list, the report, Save results and Stop,
// and from there back to the first tool button; a disabled control is passed over.
void TMainWindow::SetTabOrder() {
  QWidget* previous = nullptr;
  const auto next = [&previous](QWidget* widget) {
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  };
  for (const auto& [button, command] : tool_buttons_) next(button);
  next(log_list_);
  next(results_);
  next(save_log_);
  next(stop_);
}

void TMainWindow::CentreOnScreen() {
  const QScreen* screen_now = screen();
  if (screen_now == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen_now->availableGeometry().center());
  move(frame.topLeft());
}

void TMainWindow::showEvent(QShowEvent* event) {
  // The frame's size is known once the window is shown: centre the whole window, frame too.
  if (!centred_) {
    centred_ = true;
    CentreOnScreen();
  }
  QWidget::showEvent(event);
}

void TMainWindow::Run(void (TMainForm::*command)()) {
  form_.Invoke(command);
  SyncFromModels();
}

void TMainWindow::DropFiles(const QStringList& paths) {
  std::vector<std::string> files;
  for (const QString& path : paths) files.push_back(PathToBytes(path));
  AddFiles(files);
}

void TMainWindow::AddFiles(const std::vector<std::string>& files) {
  form_.Invoke([this, &files] { form_.AddDroppedFiles(files); });
  SyncFromModels();
}

void TMainWindow::FocusList() {
  log_list_->setFocus();
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  // During a batch run closing presses Stop, and the window closes once the run is over.
  if (form_.CloseQuery()) {
    event->accept();
  } else {
    event->ignore();
    SyncFromModels();
  }
}

void TMainWindow::ListSelectionChanged() {
  if (syncing_) return;
  for (int row = 0; row < log_list_->count() && row < form_.LogList.Count(); ++row) {
    form_.LogList.Select(row, log_list_->item(row)->isSelected());
  }
}

void TMainWindow::SyncFromModels() {
  syncing_ = true;
  for (const auto& [button, command] : tool_buttons_) button->setEnabled(command->Enabled(form_));
  SyncList();
  SyncResults();
  // A status too long for its room is shortened in the middle, so that both the start ("Failed
  // at") and the end (the file name) show; the tooltip holds it whole.
  const QString message = FromBytes(form_.CurrentMessage.Caption);
  const int width = StatusLineWidth(!form_.Extracted.Caption.empty());
  const QString shown = current_message_->fontMetrics().elidedText(message, Qt::ElideMiddle, width);
  if (current_message_->text() != shown || current_message_->maximumWidth() != width) {
    current_message_->setMaximumWidth(width);
    current_message_->setText(shown);
    current_message_->setToolTip(shown == message ? QString() : message);
    current_message_->adjustSize();
  }
  const QString extracted = FromBytes(form_.Extracted.Caption);
  if (extracted_->text() != extracted) {
    extracted_->setText(extracted);
    extracted_->adjustSize();
  }
  const QString kind = FromBytes(form_.ListKindText());
  if (list_kind_->text() != kind) list_kind_->setText(kind);
  stop_->setEnabled(form_.Stop.Enabled);
  save_log_->setEnabled(form_.SaveLog.Enabled);
  SyncBar(progress_, form_.Progress);
  SyncBar(total_, form_.Total);
  syncing_ = false;
}

// The pane follows its model. A run's report only grows, so new lines are appended and shown,
// leaving what the user has in view and typed alone; anything else replaces the text.
void TMainWindow::SyncResults() {
  const TPaneChange change = PaneChange(ToBytes(results_->toPlainText()), form_.Results.Text);
  if (!change.Changes) return;
  if (change.Append) {
    QTextCursor end(results_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(FromBytes(change.Text));
    // The report's lines are no edit of the user's: undo does not take them back.
    results_->document()->clearUndoRedoStacks();
    results_->verticalScrollBar()->setValue(results_->verticalScrollBar()->maximum());
  } else {
    results_->setPlainText(FromBytes(change.Text));
  }
}

void TMainWindow::SyncList() {
  const TListBox& model = form_.LogList;
  if (shown_items_ != model.Items) {
    log_list_->clear();
    for (const auto& item : model.Items) {
      auto* row = new QListWidgetItem(FromBytes(item), log_list_);
      row->setToolTip(row->text());
    }
    shown_items_ = model.Items;
  }
  for (int row = 0; row < model.Count(); ++row) {
    QListWidgetItem* item = log_list_->item(row);
    const bool selected = model.Selected[static_cast<size_t>(row)];
    if (item->isSelected() != selected) item->setSelected(selected);
  }
  const QModelIndex current = model.ItemIndex >= 0 && model.ItemIndex < model.Count()
                                  ? log_list_->model()->index(model.ItemIndex, 0)
                                  : QModelIndex();
  if (log_list_->currentIndex() != current) {
    log_list_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  }
}

void TMainWindow::SyncBar(QProgressBar* bar, const TProgressBar& model) {
  const TBarRange range = BarRange(model);
  if (bar->minimum() != range.Min || bar->maximum() != range.Max) {
    bar->setRange(range.Min, range.Max);
  }
  if (bar->value() != model.Position) bar->setValue(model.Position);
}

}  // namespace skerrow

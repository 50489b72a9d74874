#include "gui/folder_chooser.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace skerrow {

TFolderChooser::TFolderChooser(QWidget* parent)
    : QDialog(parent),
      folders_(new QFileSystemModel(this)),
      files_(new QFileSystemModel(this)),
      path_field_(new QLineEdit(this)),
      folder_tree_(new QTreeView(this)),
      file_list_(new QListView(this)),
      new_folder_(new QPushButton(tr("&New Folder"), this)) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(560, 400);

  path_field_->setObjectName(QStringLiteral("folderPath"));
  auto* field_label = new QLabel(tr("&Folder:"), this);
  field_label->setBuddy(path_field_);

  // The root of the tree is the drives (on Windows) or "/" (elsewhere). The model is writable
  // only so that a new folder can be named in place.
  folders_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot | QDir::Hidden);
  folders_->setRootPath(QString());
  folders_->setReadOnly(false);
  folder_tree_->setObjectName(QStringLiteral("folderTree"));
  folder_tree_->setModel(folders_);
  for (int column = 1; column < folders_->columnCount(); ++column) folder_tree_->hideColumn(column);
  folder_tree_->setHeaderHidden(true);
  folder_tree_->setSortingEnabled(true);
  folder_tree_->sortByColumn(0, Qt::AscendingOrder);
  folder_tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  // The files of the selected folder, shown for orientation only.
  files_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
  files_->setReadOnly(true);
  file_list_->setObjectName(QStringLiteral("folderFiles"));
  file_list_->setModel(files_);
  file_list_->setSelectionMode(QAbstractItemView::NoSelection);
  file_list_->setFocusPolicy(Qt::NoFocus);

  auto* split = new QSplitter(this);
  split->addWidget(folder_tree_);
  split->addWidget(file_list_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  new_folder_->setObjectName(QStringLiteral("newFolder"));
  new_folder_->setAutoDefault(false);
  buttons->addButton(new_folder_, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(new_folder_, &QPushButton::clicked, this, &TFolderChooser::NewFolder);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(field_label);
  layout->addWidget(path_field_);
  layout->addWidget(split, 1);
  layout->addWidget(buttons);

  connect(folder_tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { FolderPicked(current); });
  connect(path_field_, &QLineEdit::textEdited, this, &TFolderChooser::PathEdited);
  // The tree fills in as folders are read: once the shown folder's parents are in, scroll.
  connect(folders_, &QFileSystemModel::directoryLoaded, this, &TFolderChooser::ScrollToShown);
  // A folder named in place: the field follows the new name.
  connect(folders_, &QFileSystemModel::fileRenamed, this,
          [this](const QString& path, const QString& oldName, const QString& newName) {
            if (QDir(path).filePath(oldName) != shown_) return;
            shown_ = QDir(path).filePath(newName);
            path_field_->setText(QDir::toNativeSeparators(shown_));
          });
}

void TFolderChooser::SetFolder(const QString& field, const QString& shown) {
  path_field_->setText(QDir::toNativeSeparators(field));
  shown_ = shown;
  ShowFolder(shown);
}

QString TFolderChooser::Folder() const {
  return path_field_->text();
}

// Moves the tree and the file list to folder, when it exists, leaving the field alone.
void TFolderChooser::ShowFolder(const QString& folder) {
  const QFileInfo info(folder);
  if (folder.isEmpty() || !info.isDir()) return;
  const QString path = info.absoluteFilePath();
  const QModelIndex index = folders_->index(path);
  if (!index.isValid()) return;
  shown_ = path;
  showing_ = true;
  folder_tree_->setCurrentIndex(index);
  showing_ = false;
  ScrollToShown();
  files_->setRootPath(path);
  file_list_->setRootIndex(files_->index(path));
}

void TFolderChooser::ScrollToShown() {
  const QModelIndex index = folders_->index(QFileInfo(shown_).absoluteFilePath());
  if (index.isValid()) folder_tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TFolderChooser::FolderPicked(const QModelIndex& index) {
  if (showing_ || !index.isValid()) return;
  const QString path = folders_->filePath(index);
  shown_ = path;
  path_field_->setText(QDir::toNativeSeparators(path));
  files_->setRootPath(path);
  file_list_->setRootIndex(files_->index(path));
}

// Only an absolute path moves the tree: a relative one is taken against the folder shown, so
// the tree stays where it is.
void TFolderChooser::PathEdited(const QString& text) {
  const QString path = QDir::fromNativeSeparators(text);
  if (QDir::isAbsolutePath(path)) ShowFolder(path);
}

void TFolderChooser::NewFolder() {
  const QDir parent(shown_);
  if (shown_.isEmpty() || !parent.exists()) return;
  QString name = QString::fromLatin1(kNewFolderName);
  for (int n = 2; parent.exists(name); ++n) {
    name = QStringLiteral("%1 (%2)").arg(QString::fromLatin1(kNewFolderName)).arg(n);
  }
  const QModelIndex made = folders_->mkdir(folders_->index(parent.absolutePath()), name);
  if (!made.isValid()) return;
  folder_tree_->setCurrentIndex(made);  // the field and the shown folder follow
  folder_tree_->scrollTo(made);
  folder_tree_->edit(made);
}

}  // namespace skerrow

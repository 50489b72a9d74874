// The folder chooser of a batch run: the drives and the folder tree (sorted), the files of
// the selected folder, an editable field holding the selected folder's full path, and a New
// Folder button. The user may type the path of a folder that does not exist yet, or a path
// relative to the folder shown; the chooser returns the field's text and the folder shown as
// they stand (making the path absolute, and creating the folder, are the run's business).
#pragma once

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLineEdit;
class QListView;
class QPushButton;
class QTreeView;

namespace skerrow {

class TFolderChooser : public QDialog {
  Q_OBJECT

 public:
  explicit TFolderChooser(QWidget* parent = nullptr);

  // Opens the chooser with field in its path field and the tree at shown, scrolled to it.
  void SetFolder(const QString& field, const QString& shown);
  // The text of the path field.
  QString Folder() const;
  // The folder the tree shows (the one it opened at until the user picks another).
  QString Shown() const { return shown_; }

  // Makes a new folder in the folder shown and lets the user name it in the tree.
  void NewFolder();

  QLineEdit* PathField() const { return path_field_; }
  QTreeView* FolderTree() const { return folder_tree_; }
  QPushButton* NewFolderButton() const { return new_folder_; }

  static constexpr const char* kNewFolderName = "New Folder";

 private:
  void ShowFolder(const QString& folder);
  void ScrollToShown();
  void FolderPicked(const QModelIndex& index);
  void PathEdited(const QString& text);

  QFileSystemModel* folders_;
  QFileSystemModel* files_;
  QLineEdit* path_field_;
  QTreeView* folder_tree_;
  QListView* file_list_;
  QPushButton* new_folder_;
  QString shown_;
  bool showing_ = false;  // the tree is being moved to the field's folder
};

}  // namespace skerrow

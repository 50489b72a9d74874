// Files dropped anywhere on the window: watches the widgets it is installed on (the window, the
// list's and the results pane's viewports) and takes a drag of local files as a copy, so the
// pane never pastes "file:///..." as text. What a drop does is the window's logic; this only
// reports the files.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;

namespace skerrow {

class TFileDrops : public QObject {
  Q_OBJECT

 public:
  explicit TFileDrops(QObject* parent = nullptr) : QObject(parent) {}

  // Whether a drop would be taken now (not during a batch run, for instance).
  std::function<bool()> AcceptsDrops;

  // Makes widget take drops through this filter.
  void Watch(QWidget* widget);

 signals:
  // The local files of a drop, in the order the drag carried them.
  void FilesDropped(const QStringList& paths);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static bool IsFileDrag(const QMimeData* data);
};

}  // namespace skerrow

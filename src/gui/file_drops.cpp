#include "gui/file_drops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace skerrow {

void TFileDrops::Watch(QWidget* widget) {
  widget->setAcceptDrops(true);
  widget->installEventFilter(this);
}

// A drag of local files; which kinds they are is judged at the drop.
bool TFileDrops::IsFileDrag(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return false;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return false;
  }
  return true;
}

// Drags of files are always this filter's (taken, or refused during a run: never pasted as
// text); any other drag goes on to the widget, so text can still be dragged in the pane.
bool TFileDrops::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QObject::eventFilter(watched, event);
  }
  auto* drop = static_cast<QDropEvent*>(event);
  if (!IsFileDrag(drop->mimeData())) return QObject::eventFilter(watched, event);
  if (AcceptsDrops && !AcceptsDrops()) {
    drop->ignore();
    return true;
  }
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type == QEvent::Drop) {
    QStringList paths;
    for (const QUrl& url : drop->mimeData()->urls()) paths << url.toLocalFile();
    emit FilesDropped(paths);
  }
  return true;
}

}  // namespace skerrow

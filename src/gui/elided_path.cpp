#include "gui/elided_path.h"

namespace skerrow {

QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(path) <= width) return path;
  // The file name with the separator before it; a path given with either separator.
  const qsizetype cut =
      qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  const QString name = path.mid(cut < 0 ? 0 : cut);
  const QString folders = path.left(cut < 0 ? 0 : cut);
  const QString ellipsis(QChar(0x2026));
  const int room = width - metrics.horizontalAdvance(name);
  if (folders.isEmpty() || room < metrics.horizontalAdvance(ellipsis)) {
    return metrics.elidedText(name, Qt::ElideMiddle, width);
  }
  return metrics.elidedText(folders, Qt::ElideMiddle, room) + name;
}

}  // namespace skerrow

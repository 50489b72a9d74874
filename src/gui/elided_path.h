// A path shortened to a width as a list of files shows it: the file name whole, the folders
// shortened in the middle, so that both where the path starts and which file it names stay in
// view.
#pragma once

#include <QFontMetrics>
#include <QString>

namespace skerrow {

// path as it fits into width pixels of metrics' font. The folders before the file name lose
// their middle to "…"; only a file name that does not fit alone is itself shortened in the
// middle.
QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width);

}  // namespace skerrow

// skerrow: the window in which a motocross game's files are taken apart and put back.
#include <signal.h>

#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/error_display.h"
#include "gui/main_window.h"
#include "gui/qt_toolkit.h"
#include "platform/pending_registry.h"

namespace {

// A window ended by Ctrl-C in its terminal, SIGTERM or SIGHUP leaves no temporary file.
void RemovePendingFilesOnEndingSignals() {
  struct sigaction action = {};
  action.sa_handler = skerrow::EndBySignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  RemovePendingFilesOnEndingSignals();
  QApplication app(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(SKERROW_VERSION));
  try {
    skerrow::TQtToolkit toolkit;
    skerrow::TMainWindow window(toolkit);
    window.show();
    app.exec();
  } catch (const std::exception& error) {
    // Outside any command: shown as the error display shows it, then the program ends.
    QMessageBox::critical(nullptr, QString::fromLatin1(skerrow::TMainForm::kTitle),
                          skerrow::FromBytes(skerrow::ErrorDisplayText(error)));
  }
  return 0;
}

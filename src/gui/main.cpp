// skerrow: the window in which a motocross game's files are taken apart and put back.
#include <signal.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <exception>
#include <iostream>

#include "app/error_display.h"
#include "app/window_arguments.h"
#include "gui/main_window.h"
#include "gui/qt_toolkit.h"
#include "platform/pending_registry.h"

namespace {

using skerrow::TWindowArguments;

// A window ended by Ctrl-C in its terminal, SIGTERM or SIGHUP leaves no temporary file.
void RemovePendingFilesOnEndingSignals() {
  struct sigaction action = {};
  action.sa_handler = skerrow::EndBySignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

TWindowArguments ReadArguments(int argc, char** argv) {
  return skerrow::ParseWindowArguments(std::vector<std::string>(argv + 1, argv + argc), "skerrow",
                                       skerrow::SystemFileSystem());
}

// --help and --version print and end the program; a usage error ends it with status 2.
bool EndsBeforeTheWindow(const TWindowArguments& arguments, int& status) {
  switch (arguments.Action) {
    case TWindowArguments::TAction::kOpen:
      return false;
    case TWindowArguments::TAction::kHelp:
    case TWindowArguments::TAction::kVersion:
      std::cout << arguments.Text;
      status = 0;
      return true;
    case TWindowArguments::TAction::kUsageError:
      std::cerr << arguments.Text;
      status = 2;
      return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  RemovePendingFilesOnEndingSignals();
  int status = 0;
  // --help and --version need no screen: they are answered before Qt looks for one. What is
  // not ours may be one of Qt's own options (-platform ...), which QApplication takes out.
  TWindowArguments arguments = ReadArguments(argc, argv);
  if (arguments.Action != TWindowArguments::TAction::kUsageError &&
      EndsBeforeTheWindow(arguments, status)) {
    return status;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(SKERROW_VERSION));
  arguments = ReadArguments(argc, argv);
  if (EndsBeforeTheWindow(arguments, status)) return status;
  try {
    skerrow::TQtToolkit toolkit;
    skerrow::TMainWindow window(toolkit);
    window.show();
    // Files from the command line (a file manager's "Open with") are added once the window
    // is up, so that a refusal shows over it.
    if (!arguments.Files.empty()) {
      QTimer::singleShot(0, &window, [&window, &arguments] { window.AddFiles(arguments.Files); });
    }
    app.exec();
  } catch (const std::exception& error) {
    // Outside any command: shown as the error display shows it, then the program ends.
    QMessageBox::critical(nullptr, QString::fromLatin1(skerrow::TMainForm::kTitle),
                          skerrow::FromBytes(skerrow::ErrorDisplayText(error)));
  }
  return 0;
}

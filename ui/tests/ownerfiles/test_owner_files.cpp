// Started under a umask of 000, the program writes nothing another account
// may read: its settings, the file dialogs' history (it names the last
// client folder), the web engine's folders, the return files. The run has a
// home of its own, where Qt and the web engine write as for the user; the
// file dialogs' history an earlier run left open (0666) is closed too.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include "engine/engine.h"
#include "files/ownermode.h"
#include "files/returnwriter.h"
#include "platform/qt/qtplatform.h"
#include "ui/appdelegate.h"
#include "ui/interviewscheme.h"
#include "ui/mainwindow.h"
#include "ui/printing/printrun.h"

namespace qbl {
namespace {

namespace fs = std::filesystem;

// The run's home, made before anything else.
fs::path& home() {
  static fs::path h;
  return h;
}

mode_t modeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST(OwnerFiles, EverythingWrittenUnderUmask000IsTheOwnersAlone) {
  const fs::path client = home() / "Clients" / "Cote";
  fs::create_directories(client);
  std::ofstream(client / "notes.txt") << "notes";
  ::chmod(client.c_str(), 0700);
  ::chmod((client / "notes.txt").c_str(), 0600);

  // The settings, as the program keeps them.
  auto kept = std::make_unique<QtPlatform>();
  QtPlatform& platform = *kept;
  platform.setDefaultText("StartingDirectory", client.string());

  // A file chosen in the open panel: the dialog keeps the folder in its history.
  // Its path typed into the file name field, as a user types it: a selection
  // made while the dialog still reads its folder is dropped.
  QTimer accept;
  accept.setInterval(20);
  QObject::connect(&accept, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!name) return;
    accept.stop();
    name->setText(QString::fromStdString((client / "notes.txt").string()));
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
  accept.start();
  const std::optional<std::string> chosen = platform.openPanel({"Open", client.string(), "", {}});
  ASSERT_EQ(chosen.value_or(""), (client / "notes.txt").string());

  {
    // The main window over the shipped pages in the web engine, and a return saved.
    EngineConfig config;
    config.dataDir = QBL_BUILD_DATA_DIR;
    config.platform = &platform;
    Engine engine(config);
    engine.setSeparators(",", ".");
    MainWindow::Options options;
    options.networkChecks = false;
    MainWindow window(engine, platform, options);
    window.show();
    QSignalSpy shown(&window, &MainWindow::pageShown);
    window.startUp();
    ASSERT_TRUE(shown.wait(60000));
    engine.enterValue(*engine.findField("first_name", "ID"), "Hélène");
    ASSERT_TRUE(files::writeXML(engine, (client / "Cote.X17").string()));
  }
  // The settings and the dialogs' history reach their files.
  platform.setDefaultText("returnFolder", client.string());
  kept.reset();
  QSettings(QSettings::UserScope, QStringLiteral("QtProject")).sync();

  const fs::path history = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName().toStdString();
  ASSERT_TRUE(fs::exists(history)) << history;
  std::ostringstream held;
  held << std::ifstream(history).rdbuf();
  EXPECT_NE(held.str().find("Clients/Cote"), std::string::npos) << "the dialog kept the client folder:\n" << held.str();
  EXPECT_EQ(modeOf(history) & 07777, 0600u) << "left 0666 by an earlier run";

  // Every file and folder of the run's home (and its temporary folder).
  int files = 0;
  for (auto it = fs::recursive_directory_iterator(home()); it != fs::recursive_directory_iterator(); ++it) {
    const mode_t mode = modeOf(it->path());
    if (S_ISLNK(mode)) continue;
    ++files;
    EXPECT_EQ(mode & 077, 0u) << it->path() << " is " << std::oct << (mode & 07777);
  }
  EXPECT_GT(files, 10) << "the web engine and the settings wrote their files";
}

}  // namespace
}  // namespace qbl

int main(int argc, char* argv[]) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "qbl-owner-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return 2;
  qbl::home() = tmpl;
  // Qt and the web engine write for the user where the environment says.
  const fs::path h = qbl::home();
  for (const char* sub : {".config", ".local/share", ".cache", ".local/state", "run", "tmp"}) fs::create_directories(h / sub);
  ::setenv("HOME", h.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (h / ".config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (h / ".local/share").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (h / ".cache").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (h / ".local/state").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (h / "run").c_str(), 1);
  ::setenv("TMPDIR", (h / "tmp").c_str(), 1);
  for (const char* sub : {"", ".config", ".local", ".local/share", ".cache", ".local/state", "run", "tmp"})
    ::chmod((h / sub).c_str(), 0700);
  // An earlier run left the dialogs' history open to others.
  { std::ofstream(h / ".config" / "QtProject.conf") << "[FileDialog]\n"; }
  ::chmod((h / ".config" / "QtProject.conf").c_str(), 0666);

  // The program's start, under the widest umask.
  ::umask(0);
  qbl::files::keepWritesOwnerOnly();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  qbl::printqt::prepareWebEngine();
  qbl::registerInterviewScheme();
  int status = 1;
  {
    QApplication app(argc, argv);
    qbl::settleApplication();
    ::testing::InitGoogleTest(&argc, argv);
    status = RUN_ALL_TESTS();
  }
  std::error_code ec;
  fs::remove_all(h, ec);
  return status;
}

// The detailed settings, the environment dialog and the folder chooser, driven through their
// controls against a settings file.
#include <QDir>
#include <QFileSystemModel>
#include <QTreeView>

#include "startup/settings_file.h"
#include "ui/conversion_options_dialog.h"
#include "ui/directory_chooser.h"
#include "ui/environment_dialog.h"
#include "ui_test_support.h"

namespace mok::test {
namespace {

// A settings file that differs from the defaults wherever it can, so that a value a dialog
// loses or resets shows up.
const char16_t kFullIni[] =
    u"[MOK]\r\nVELMORA=map.exe\r\nDBDIR=/data/地図データ\r\nINPUTDIR=/in\r\nOUTPUTDIR=/out\r\n"
    u"DELIMITER=,\r\nNOTOVERWRITE=1\r\nUNKNOWN=1\r\nUNKNOWNOUT=1\r\nCSVOUT=0\r\nTOWNCONBINE=1\r\n"
    u"PREF=1\r\nCITY=1\r\nREMAIN=1\r\nLOG=1\r\nMONITOR=0\r\nSRCOUT=0\r\nCITYCODE=0\r\nCOORDNO=0\r\n"
    u"XYCOORD=0\r\nLATITUDE=0\r\nMESHCODE=0\r\nCOMPLETEMATCH=1\r\nFIXEDTERM_0001=3,霞が関\r\n"
    u"[CURRENT]\r\nStartRow=5\r\n";

class SettingsDialogTest : public WindowTest<QDialog> {
 protected:
  void SetUp() override {
    WriteCp932(ini, kFullIni);
    LoadSettings(settings, ini, prompter);
  }
  // The dialogs' own event loops are not needed: their buttons act at once.
  void OpenOptions() {
    window = std::make_unique<ui::ConversionOptionsDialog>(settings, ini, prompter);
  }
  void OpenEnvironment() {
    window = std::make_unique<ui::EnvironmentDialog>(settings, ini, prompter,
                                                     [this] { reloads.push_back(settings.dbDir); });
  }

  std::u16string ini = folder.File("mok.ini");
  std::vector<std::u16string> reloads;  // the folder each region reload saw
};

TEST_F(SettingsDialogTest, EveryOptionShowsAndSetsItsField) {
  using S = Settings;
  const std::tuple<const char*, bool S::*, const char16_t*> cases[] = {
      {"chkSrcFieldOut", &S::srcOut, u"SRCOUT"},
      {"chkPrefOutput", &S::prefOut, u"PREF"},
      {"chkCityOutput", &S::cityOut, u"CITY"},
      {"optSeparation", &S::townCombine, u"TOWNCONBINE"},
      {"chkRemainOutput", &S::remainOut, u"REMAIN"},
      {"chkCodeOutput", &S::cityCodeOut, u"CITYCODE"},
      {"chkXYOutput", &S::xyOut, u"XYCOORD"},
      {"chkLatitudeOutput", &S::latLonOut, u"LATITUDE"},
      {"chkLevelOutput", &S::levelOut, u"POSLEVEL"},
      {"chkLogOutput", &S::logOut, u"LOG"},
      {"chkOverWrite", &S::notOverwrite, u"NOTOVERWRITE"},
      {"chkInteractive", &S::unknownCheck, u"UNKNOWN"},
      {"chkUnknownOutput", &S::unknownOut, u"UNKNOWNOUT"},
      {"chkMonitorDisplay", &S::monitor, u"MONITOR"},
      {"chkCompleteMatch", &S::completeMatch, u"COMPLETEMATCH"},
      {"chkExtendedMatch", &S::extendedMatch, u"MATCHMODE"},
  };
  for (const auto& [control, field, key] : cases) {
    SCOPED_TRACE(control);
    SetUp();
    const bool before = settings.*field;
    OpenOptions();
    // The town format is the one option pair: 分離 is on when the towns are not combined.
    const bool pair = control == std::string("optSeparation");
    EXPECT_EQ(Get<QAbstractButton>(control)->isChecked(), before != pair);
    Press(control, "cmdOK");
    EXPECT_EQ(settings.*field, !before);
    EXPECT_EQ(ReadProfileString(ini, u"MOK", key, u""), before ? u"0" : u"1");
  }
}

TEST_F(SettingsDialogTest, CancelChangesNothingAndHiddenValuesAreKept) {
  const std::string before = ReadBytes(ini);
  OpenOptions();
  // The two matching modes are explained in a sentence each (issue 23).
  const std::string modes = Text("lblMatchModes");
  EXPECT_TRUE(modes.starts_with("標準照合：")) << modes;
  EXPECT_NE(modes.find("照合します。\n拡張照合："), std::string::npos) << modes;
  Press("chkPrefOutput", "optSeparation", "cmdCancel");
  EXPECT_TRUE(settings.prefOut && settings.townCombine);
  EXPECT_EQ(ReadBytes(ini), before);
  // The file format and the mesh code have no visible control; 設定 keeps them as they were.
  OpenOptions();
  Press("cmdOK");
  EXPECT_EQ(ReadBytes(ini), before) << "every value, and the keys the dialog does not own";
}

// The environment dialog starts from the file; 設定 stores the typed folder before the regions
// are reloaded, ｷｬﾝｾﾙ stores nothing.
TEST_F(SettingsDialogTest, EnvironmentStoresTheTypedFolderAndReloadsTheRegions) {
  settings.prefOut = false;  // in memory only
  const std::string before = ReadBytes(ini);
  for (const char* button : {"cmdCancel", "cmdExit"}) {
    OpenEnvironment();
    EXPECT_TRUE(settings.prefOut) << "read again from the file";
    EXPECT_EQ(Text("txtDbDir"), "/data/地図データ");
    Type("txtDbDir", QStringLiteral("/no/such/フォルダ"));
    Press(button);
  }
  EXPECT_EQ(reloads, std::vector<std::u16string>{u"/no/such/フォルダ"});
  EXPECT_EQ(ReadProfileString(ini, u"MOK", u"DBDIR", u""), u"/no/such/フォルダ");
  EXPECT_EQ(ReadProfileString(ini, u"MOK", u"PREF", u""), u"1");
  EXPECT_EQ(ReadBytes(ini).find("MAINDB"), std::string::npos) << "no server: no key written";
}

// The server of the main database is stored with the folder; an address with a password, or
// text that names no server, is refused before anything is stored.
TEST_F(SettingsDialogTest, EnvironmentStoresTheServerButNeverAPassword) {
  const std::tuple<QString, std::u16string, bool> cases[] = {
      {QStringLiteral("postgresql://clerk:secret@db.example/mok"), u"", false},
      {QStringLiteral("/data/mok2.sqlite"), u"", false},
      {QStringLiteral(" postgresql://db.example/mok "), u"postgresql://db.example/mok", true},
      {QString(), u"", true}};
  for (const auto& [typed, stored, accepted] : cases) {
    OpenEnvironment();
    Type("txtMainDb", typed);
    Press("cmdExit");
    EXPECT_EQ(prompter.records.empty(), accepted) << typed.toStdString();
    EXPECT_EQ(ReadProfileString(ini, u"MOK", u"MAINDB", u""), stored);
    EXPECT_EQ(ReadBytes(ini).find("secret"), std::string::npos);
    prompter.records.clear();
  }
  EXPECT_EQ(reloads.size(), 2u);
}

// The folder chooser opened from the environment dialog on the folder box: where it starts, and
// what comes back into the box.
TEST_F(SettingsDialogTest, FolderChooserStartsAtTheBoxAndReturnsTheTypedPath) {
  const QString existing = QString::fromStdU16String(folder.Text());
  const QString current = QDir::toNativeSeparators(QDir::currentPath());
  struct Case {
    QString box, shown;  // the folder box, and where the chooser starts
    QString typed = {};  // null: leave the chooser's path as shown
    const char* close = "cmdOk";
    QString result = {};  // null: the box is left as it was
  };
  const Case cases[] = {
      {.box = "/data/無い", .shown = "/data/無い"},  // a missing folder is shown as given
      {.box = "relative/dir", .shown = current, .result = current},
      {.box = existing, .shown = existing, .typed = " /not there/ x ", .result = " /not there/ x "},
      {.box = existing, .shown = existing, .typed = "/typed", .close = "cmdCancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box.toStdString() + " " + c.typed.toStdString());
    OpenEnvironment();
    Type("txtDbDir", c.box);
    QString shown;
    EXPECT_EQ(OpenedBy([&] { Press("cmdDbDir"); },
                       [&](QWidget* chooser) {
                         auto* path = Child<QLineEdit>(chooser, "txtSelectDir");
                         shown = path->text();
                         if (!c.typed.isNull())
                           path->setText(c.typed);
                         Click(chooser, c.close);
                       }),
              "frmSelectDir");
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(TextOf(Get("txtDbDir")), c.result.isNull() ? c.box : c.result);
  }
  EXPECT_EQ(Messages(), Strings{});
}

// The folder list opens on the start folder, in view, once the folders on the way are read (it
// used to stay at the root), and stays in view while the folders beside it are read and sorted
// (issue 23: it was left out of view among many, which only a real X server showed; the test runs
// on both platforms).
TEST_F(SettingsDialogTest, FolderListKeepsTheStartFolderInViewUnderX) {
  for (int i = 0; i < 300; ++i)
    QDir().mkpath(QString::fromStdU16String(folder.Text()) +
                  QStringLiteral("/d%1").arg(i, 3, 10, QLatin1Char('0')));
  const QString start = QDir::cleanPath(QString::fromStdU16String(folder.Text()) + "/d150");
  QDir().mkpath(start + "/inner");
  ui::DirectoryChooser chooser(start.toStdU16String(), prompter);
  chooser.show();
  OpenOptions();
  EXPECT_EQ(EnglishTexts(window.get()), Strings{});
  OpenEnvironment();
  EXPECT_EQ(EnglishTexts(window.get()), Strings{});
  auto* list = Child<QTreeView>(&chooser, "dirSelDir");
  auto* model = qobject_cast<QFileSystemModel*>(list->model());
  const auto inView = [&] {
    chooser.grab();  // laid out as the screen shows it
    const QModelIndex current = list->currentIndex();
    return model->filePath(current) == start &&
           list->viewport()->rect().contains(list->visualRect(current).center());
  };
  EXPECT_TRUE(QTest::qWaitFor(inView, 5000));
  QTest::qWait(1500);  // the folders beside the way are read and sorted in the background
  EXPECT_TRUE(inView());
  EXPECT_EQ(EnglishTexts(&chooser), Strings{});
}

}  // namespace
}  // namespace mok::test

// The configuration dialog driven as a user would: mouse clicks and key presses through QTest,
// with KTZ.cfg in a temporary current folder.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "common/display_settings.h"
#include "config/config_dialog.h"

namespace lanivox {
namespace {

// What the dialog shows: the state of "Use Sound" and the caption of the checked radio button
// of each group, empty when none is checked.
struct Shown {
  bool sound = false;
  QString resolution, bitDepth, refreshRate;
  // QCOMPARE needs this equality, and being defaulted it covers each field, so one comparison
  // checks the whole dialog state.
  friend bool operator==(const Shown&, const Shown&) = default;
};

// QCOMPARE finds this overload through the namespace of Shown and prints its text when two states
// differ. The returned array is allocated by QTest::toString and freed by the caller, so it must
// not point at a local buffer.
char* toString(const Shown& shown) {
  return QTest::toString(QStringLiteral("sound %1, resolution '%2', bit depth '%3', refresh '%4'")
                             .arg(shown.sound)
                             .arg(shown.resolution, shown.bitDepth, shown.refreshRate));
}

template <typename T>
T* child(const QObject& parent, const char* name) {
  // The search goes through all descendants and matches both object name and type, so a control of
  // another class under the same name also counts as absent. As qFatal aborts, callers may
  // dereference the result without a check.
  T* found = parent.findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) qFatal("no control named %s", name);
  return found;
}

// The caption of the one checked radio button in a group frame; "?" if more than one is.
QString checkedCaption(const QWidget& dialog, const char* frameName) {
  QString caption;
  int checked = 0;
  // The caption is left null when no button is checked, and a null QString compares equal to the
  // "" used in the expected rows.
  for (const QRadioButton* button : child<QGroupBox>(dialog, frameName)->findChildren<QRadioButton*>())
    if (button->isChecked()) caption = button->text(), ++checked;
  return checked > 1 ? QStringLiteral("?") : caption;
}

// Reads the widgets themselves, not the dialog's settings, so a value stored but never displayed
// would still fail a comparison.
Shown shownBy(const QWidget& dialog) {
  return {child<QCheckBox>(dialog, "useSoundCheck")->isChecked(),
          checkedCaption(dialog, "resolutionFrame"), checkedCaption(dialog, "bitDepthFrame"),
          checkedCaption(dialog, "refreshRateFrame")};
}

// fromHex skips characters that are not hex digits, so the spaces only mark the fields: one sound
// byte, then three 32-bit little-endian numbers for resolution, bit depth and refresh rate.
// "feffffff" is therefore -2.
QByteArray bytes(const char* hex) { return QByteArray::fromHex(hex); }

// The name is relative, so the file lands in the folder that init() made current. Call this before
// openDialog(). A failing QVERIFY here records the failure but leaves only this helper, not the
// test that called it.
void writeFile(const QByteArray& contents) {
  QFile file(QString::fromLatin1(kDisplaySettingsFileName));
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(contents), contents.size());
}

// The file's contents, or a null array when there is no file.
QByteArray readFile() {
  QFile file(QString::fromLatin1(kDisplaySettingsFileName));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// A button of a group frame, by caption.
QAbstractButton* buttonCaptioned(const QWidget& dialog, const char* frameName, const QString& caption) {
  // The search is limited to one frame because captions repeat: "Default" is both a refresh rate
  // and a preset button.
  for (QAbstractButton* button : child<QWidget>(dialog, frameName)->findChildren<QAbstractButton*>())
    if (button->text() == caption) return button;
  qFatal("no button '%s' in %s", qPrintable(caption), frameName);
}

// With no position given, QTest clicks the middle of the widget, so the press and release go
// through normal event handling instead of a direct call to a slot.
void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Sound on, then the positions 2, 1 and 3 in their groups: 1024x768, 32 bits and 75.
constexpr const char* kToolDefaultBytes = "01 02000000 01000000 03000000";

}  // namespace

class ConfigDialogTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> folder;
  // Kept so that cleanup() can leave the temporary folder before deleting it.
  QString startFolder;

  // A dialog shown and active, as the user first sees it.
  std::unique_ptr<ConfigDialog> openDialog() {
    auto dialog = std::make_unique<ConfigDialog>();
    dialog->show();
    // Until the window is active there is no focus widget, and the tests that send keys or check
    // the focus depend on one. QVERIFY cannot be used here because it returns without a value.
    if (!QTest::qWaitForWindowActive(dialog.get())) qFatal("the dialog never became active");
    return dialog;
  }

 private slots:
  // QtTest runs this before each test function and again for each data row, so no row sees a
  // KTZ.cfg left by another.
  void init() {
    startFolder = QDir::currentPath();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY(QDir::setCurrent(folder->path()));
  }

  void cleanup() {
    // Step out first, since some platforms refuse to remove a folder that is a process's current
    // one.
    QDir::setCurrent(startFolder);
    // Destroying the QTemporaryDir deletes the folder with whatever the test left in it.
    folder.reset();
  }

  void layout() {
    auto dialog = openDialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("KTZConfig"));
    QVERIFY(!dialog->windowIcon().isNull());
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(child<QPushButton>(*dialog, "okButton")->isDefault());
    QCOMPARE(child<QLabel>(*dialog, "presetCaption")->text(),
             QStringLiteral("preconfigured option settings"));

    // Each group's frame title, and the caption of the button at every position, which is the
    // index the file stores.
    const struct {
      const char* frame;
      const char* group;
      QString title;
      QStringList captionsByPosition;
    } groups[] = {
        {"resolutionFrame", "resolutionGroup", "Resolution",
         {"640x480", "800x600", "1024x768", "1152x864", "1280x1024", "1600x1200"}},
        {"bitDepthFrame", "bitDepthGroup", "Bit Depth", {"16", "32"}},
        {"refreshRateFrame", "refreshRateGroup", "Refresh Rate",
         {"60", "70", "72", "75", "85", "100", "120", "Default"}},
    };
    for (const auto& g : groups) {
      QCOMPARE(child<QGroupBox>(*dialog, g.frame)->title(), g.title);
      const auto* group = child<QButtonGroup>(*dialog, g.group);
      QCOMPARE(group->buttons().size(), g.captionsByPosition.size());
      for (int position = 0; position < g.captionsByPosition.size(); ++position) {
        // button() looks up by id, not by place in the list. Together with the size check above,
        // this proves the ids are exactly 0 to n-1, with no gap or extra button.
        QAbstractButton* button = group->button(position);
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), g.captionsByPosition[position]);
        QCOMPARE(button->parentWidget(), child<QGroupBox>(*dialog, g.frame));
      }
    }
    // "Default" is drawn above "60" although it comes last.
    QVERIFY(child<QWidget>(*dialog, "refreshRateDefault")->y() <
            child<QWidget>(*dialog, "refreshRate60")->y());

    // Tab order is creation order, starting from OK, which has the focus first.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(*dialog, "okButton"));
    // Captions are compared exactly, so the spellings here must match the dialog's letter for
    // letter. The first "Default" is the refresh rate, the second the preset button.
    const QStringList expectedOrder = {
        "OK", "Cancel", "640x480", "800x600", "1024x768", "1152x864", "1280x1024", "1600x1200",
        "Use Sound", "16", "32", "60", "70", "72", "75", "85", "100", "120", "Default",
        "Compatability", "Default", "Perferred"};
    QStringList order;
    QWidget* widget = child<QWidget>(*dialog, "okButton");
    // The focus chain is a ring, so the walk ends when it is back at OK. The size limit ends it
    // one entry past the expected count, which is enough for the comparison to fail instead of
    // looping on.
    do {
      // Labels, frames and other widgets that Tab skips are in the chain too and must be left out.
      if (widget->focusPolicy() & Qt::TabFocus) {
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        order << (button != nullptr ? button->text() : widget->objectName());
      }
      widget = widget->nextInFocusChain();
    } while (widget != child<QWidget>(*dialog, "okButton") && order.size() <= expectedOrder.size());
    QCOMPARE(order, expectedOrder);
  }

  // What a file shows, and what OK then writes back untouched.
  void fileShownAndWrittenBack_data() {
    QTest::addColumn<QByteArray>("file");  // null: no file
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QByteArray>("written");
    const Shown defaults{true, "1024x768", "32", "75"};
    QTest::newRow("no file") << QByteArray() << defaults << bytes(kToolDefaultBytes);
    // An empty array made from "" is not null, so the test does create a file, of zero length.
    QTest::newRow("empty file") << QByteArray("") << defaults << bytes(kToolDefaultBytes);
    // Seven bytes: the sound byte, a whole resolution and only two of the four bytes of the bit
    // depth. Bit depth and refresh rate show their defaults, and OK writes a full 13-byte file.
    QTest::newRow("short file: sound and resolution only")
        << bytes("00 05000000 0100") << Shown{false, "1600x1200", "32", "75"}
        << bytes("00 05000000 01000000 03000000");
    QTest::newRow("refresh 7 is the group's Default")
        << bytes("01 00000000 00000000 07000000") << Shown{true, "640x480", "16", "Default"}
        << bytes("01 00000000 00000000 07000000");
    // The refresh ids run from 0 to 7, so 9 checks no button, and an empty group is written as -1,
    // which is ffffffff.
    QTest::newRow("refresh 9 is outside its group")
        << bytes("01 02000000 01000000 09000000") << Shown{true, "1024x768", "32", ""}
        << bytes("01 02000000 01000000 ffffffff");
    QTest::newRow("no resolution chosen")
        << bytes("01 ffffffff 01000000 03000000") << Shown{true, "", "32", "75"}
        << bytes("01 ffffffff 01000000 03000000");
    // Each field is judged alone: the two that are out of range come back as -1 while refresh 4
    // still shows 85.
    QTest::newRow("bit depth 2 and resolution -2 outside")
        << bytes("01 feffffff 02000000 04000000") << Shown{true, "", "", "85"}
        << bytes("01 ffffffff ffffffff 04000000");
    QTest::newRow("sound off, last of every group")
        << bytes("00 05000000 01000000 07000000") << Shown{false, "1600x1200", "32", "Default"}
        << bytes("00 05000000 01000000 07000000");
    // A check box is either ticked or not; a stray byte comes back as the plain 1 it stands for.
    QTest::newRow("sound byte 7 reads as ticked")
        << bytes("07 01000000 00000000 06000000") << Shown{true, "800x600", "16", "120"}
        << bytes("01 01000000 00000000 06000000");
    // Fifteen bytes go in and 13 come out, so OK must replace the file, not just overwrite its
    // start.
    QTest::newRow("bytes past the 13th are dropped")
        << bytes("00 03000000 00000000 02000000 aabb") << Shown{false, "1152x864", "16", "72"}
        << bytes("00 03000000 00000000 02000000");
  }

  void fileShownAndWrittenBack() {
    QFETCH(QByteArray, file);
    QFETCH(Shown, shown);
    QFETCH(QByteArray, written);
    if (!file.isNull()) writeFile(file);
    auto dialog = openDialog();
    // Compared before the click, so a mistake in reading is told apart from one in writing.
    QCOMPARE(shownBy(*dialog), shown);
    click(child<QPushButton>(*dialog, "okButton"));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(readFile(), written);
  }

  void presetThenOk_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("Compatability") << "compatibilityButton" << Shown{true, "640x480", "16", "Default"}
                                   << bytes("01 00000000 00000000 07000000");
    QTest::newRow("Default") << "defaultButton" << Shown{true, "1024x768", "32", "75"}
                             << bytes(kToolDefaultBytes);
    QTest::newRow("Perferred") << "preferredButton" << Shown{true, "1024x768", "32", "100"}
                               << bytes("01 02000000 01000000 05000000");
  }

  void presetThenOk() {
    QFETCH(QString, preset);
    QFETCH(Shown, shown);
    QFETCH(QByteArray, written);
    // Start from a file that differs from every preset in every field, one group empty.
    writeFile(bytes("00 05000000 09000000 06000000"));
    auto dialog = openDialog();
    click(child<QPushButton>(*dialog, preset.toLatin1().constData()));
    // A preset only fills in the controls; the dialog stays open until the user confirms.
    QVERIFY(dialog->isVisible());
    QCOMPARE(shownBy(*dialog), shown);
    click(child<QPushButton>(*dialog, "okButton"));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(readFile(), written);
  }

  void userChoicesThenOk() {
    auto dialog = openDialog();
    click(buttonCaptioned(*dialog, "resolutionFrame", "1280x1024"));
    click(buttonCaptioned(*dialog, "bitDepthFrame", "16"));
    click(buttonCaptioned(*dialog, "refreshRateFrame", "120"));
    // Untick with the keyboard this time: Space on the focused check box.
    auto* sound = child<QCheckBox>(*dialog, "useSoundCheck");
    // With no file the box starts ticked, so a single Space unticks it.
    sound->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sound, Qt::Key_Space);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(shownBy(*dialog), (Shown{false, "1280x1024", "16", "120"}));
    click(child<QPushButton>(*dialog, "okButton"));
    QCOMPARE(readFile(), bytes("00 04000000 00000000 06000000"));
  }

  // Showing "none checked" must not leave a group that lets two buttons be checked.
  void groupsStayExclusiveAfterShowingNone() {
    writeFile(bytes("01 ffffffff ffffffff ffffffff"));
    auto dialog = openDialog();
    QCOMPARE(shownBy(*dialog), (Shown{true, "", "", ""}));
    // Two clicks per group: if the first button stayed checked after the second click,
    // checkedCaption() would return "?" and the comparison below would fail.
    for (const char* caption : {"800x600", "1600x1200"})
      click(buttonCaptioned(*dialog, "resolutionFrame", caption));
    for (const char* caption : {"32", "16"}) click(buttonCaptioned(*dialog, "bitDepthFrame", caption));
    for (const char* caption : {"Default", "70"})
      click(buttonCaptioned(*dialog, "refreshRateFrame", caption));
    QCOMPARE(shownBy(*dialog), (Shown{true, "1600x1200", "16", "70"}));
    click(child<QPushButton>(*dialog, "okButton"));
    QCOMPARE(readFile(), bytes("01 05000000 00000000 01000000"));
  }

  // Settings outside the groups clear what was checked before; OK then stores -1 for them.
  void settingsOutsideTheGroupsClearThem() {
    auto dialog = openDialog();
    // In file order: sound, resolution, bit depth, refresh rate. 6 and 8 are each one past the
    // last id of their group, and -1 is the value for no choice.
    dialog->setSettings({0, 6, -1, 8});
    QCOMPARE(shownBy(*dialog), (Shown{false, "", "", ""}));
    click(child<QPushButton>(*dialog, "okButton"));
    QCOMPARE(readFile(), bytes("00 ffffffff ffffffff ffffffff"));
  }

  void enterActsAsOk_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    for (const auto& [keyName, key] : {std::pair{"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}})
      for (const char* focus : {"okButton", "resolution800x600", "useSoundCheck", "refreshRate85"})
        QTest::addRow("%s, focus on %s", keyName, focus) << int(key) << QString::fromLatin1(focus);
  }

  void enterActsAsOk() {
    QFETCH(int, key);
    QFETCH(QString, focus);
    auto dialog = openDialog();
    // A choice that differs from the defaults, so the file shows that Enter stored what was on
    // screen.
    click(buttonCaptioned(*dialog, "resolutionFrame", "1600x1200"));
    // Focus alone must not select: with the focus on 800x600 or 85, the file must still hold
    // resolution 5 and refresh rate 3.
    child<QWidget>(*dialog, focus.toLatin1().constData())->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(readFile(), bytes("01 05000000 01000000 03000000"));
  }

  // "Perferred" changes every control shown, and then the dialog is left without OK.
  void cancelWritesNothing_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QByteArray>("file");
    for (const char* way : {"Cancel button", "Escape", "close box"}) {
      QTest::addRow("%s, no file", way) << way << QByteArray();
      // These bytes differ from the "Perferred" preset in all four fields, so any write would
      // show.
      QTest::addRow("%s, existing file", way) << way << bytes("00 00000000 00000000 07000000");
    }
  }

  void cancelWritesNothing() {
    QFETCH(QString, way);
    QFETCH(QByteArray, file);
    if (!file.isNull()) writeFile(file);
    auto dialog = openDialog();
    click(child<QPushButton>(*dialog, "preferredButton"));
    if (way == "Cancel button") click(child<QPushButton>(*dialog, "cancelButton"));
    else if (way == "Escape") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else QVERIFY(dialog->close());  // what the window manager's close box asks for
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(readFile(), file);
    // A null array equals an empty one, so the comparison above cannot tell a missing file from
    // one of zero length. Listing the folder does, and also reveals any other file left behind.
    const QStringList expectedEntries = file.isNull() ? QStringList() : QStringList{kDisplaySettingsFileName};
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), expectedEntries);
  }

  // Running as root, permissions do not stop a write; these two places stop everyone.
  void unwritableFolderStillCloses_data() {
    QTest::addColumn<bool>("removeFolder");
    QTest::newRow("KTZ.cfg is a folder") << false;
    QTest::newRow("the current folder was removed") << true;
  }

  void unwritableFolderStillCloses() {
    QFETCH(bool, removeFolder);
    QDir here;
    if (removeFolder) {
      // The process stays inside a folder that no longer exists, so creating a file by relative
      // name fails. The removal goes through the absolute path of the parent.
      QVERIFY(here.mkdir("gone"));
      QVERIFY(QDir::setCurrent("gone"));
      QVERIFY(QDir(folder->path()).rmdir("gone"));
    } else {
      // A folder that already has the file's name cannot be opened for writing.
      QVERIFY(here.mkdir(kDisplaySettingsFileName));
    }
    auto dialog = openDialog();
    QCOMPARE(shownBy(*dialog), (Shown{true, "1024x768", "32", "75"}));
    click(child<QPushButton>(*dialog, "compatibilityButton"));
    click(child<QPushButton>(*dialog, "okButton"));
    QVERIFY(!dialog->isVisible());
    // The dialog closes as accepted even though nothing could be stored.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The listing below uses the current folder, which in one of the rows is gone, so return to
    // the parent first.
    QDir::setCurrent(folder->path());
    QStringList expectedEntries = removeFolder ? QStringList() : QStringList{kDisplaySettingsFileName};
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), expectedEntries);
  }

  // Saves a picture of the dialog as first shown; a preset must change what it draws.
  void screenshot() {
    auto dialog = openDialog();
    const QImage picture = dialog->grab().toImage();
    // grab() renders in device pixels, which outnumber the dialog's logical size on a scaled
    // screen.
    QCOMPARE(picture.size(), dialog->size() * dialog->devicePixelRatio());
    // Set the variable to keep the picture; the fallback path lies in the temporary folder, which
    // cleanup() deletes.
    const QString path = qEnvironmentVariable("CONFIG_DIALOG_SCREENSHOT",
                                              folder->filePath("config-dialog.png"));
    QVERIFY2(picture.save(path, "PNG"), qPrintable(path));
    // PNG loses nothing, but the loaded image may have another pixel format, and images of
    // different formats do not compare equal.
    QCOMPARE(QImage(path).convertToFormat(picture.format()), picture);
    click(child<QPushButton>(*dialog, "compatibilityButton"));
    QVERIFY(dialog->grab().toImage() != picture);
  }
};

}  // namespace lanivox

// Creates the QApplication the widgets need and runs the private slots as tests. The .moc include
// after it is required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(lanivox::ConfigDialogTest)
#include "config_dialog_test.moc"

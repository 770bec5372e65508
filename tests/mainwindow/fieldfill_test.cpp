// SPDX-License-Identifier: GPL-3.0-or-later
// What the setting fields show of an image whose block they cannot all
// hold: no value of the image read before, values outside a field's range
// marked as such, and a later change that writes only its own bytes.
#include <QLabel>

#include "mainwindow/safeguards_fixture.h"
#include "windowrules/errortext.h"

namespace {

// 512 bytes of FF, as an erased chip reads.
QByteArray ErasedHexText() {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->MinAddr = 0;
  img->MaxAddr = 511;
  QTemporaryDir dir;
  const QString path = dir.filePath("erased.hex");
  img->SaveToFile(QFile::encodeName(path).toStdString());
  return ReadAll(path);
}

bool InChangedColour(const QLabel* label) {
  const QPalette& p = label->palette();
  return p.color(QPalette::WindowText) == ChangedTextColour(p.color(QPalette::Window));
}

class FieldFill : public Safeguarded {
 public:
  // Reads `name`, written with `text`, through Read from file; the error
  // box a failed fill shows is answered like any other.
  void ReadText(const QString& name, const QByteArray& text) {
    WriteFile(Path(name), text);
    dialogs.OpenAnswers.push_back(Path(name));
    w->btReadFromFile->click();
  }
  QByteArray SavedBytes(const QString& name) {
    auto img = std::make_unique<Tihr>();
    img->Clear();
    img->LoadFromFile(QFile::encodeName(Path(name)).toStdString());
    EXPECT_EQ(img->Status, kStatusGood);
    return QByteArray(reinterpret_cast<const char*>(img->Data.data()), 512);
  }
};

TEST_F(FieldFill, AFieldTheImageCannotFillShowsNoValueOfTheImageReadBefore) {
  Read("a.hex");  // base 10, pulses 6,50
  ASSERT_EQ(w->edSS->text(), "6,50");
  // b.hex: base FF (not packed BCD), pulses 12,34.
  constexpr std::uint8_t kBlock[kBlockSize] = {0x01, 0x28, 0x00, 0x3C, 0x00, 0x82, 0x06,
                                               0xF6, 0xFF, 0xFF, 0xFF, 0x12, 0x34};
  const QByteArray b = SourceHexText(kBlock);
  ReadText("b.hex", b);
  ASSERT_EQ(app.Boxes.Shown.size(), 1u) << app.ShownTexts();
  EXPECT_EQ(app.Boxes.Shown[0].OwnText(), "'FF' is not a valid integer value.") << "the error box keeps its text";
  EXPECT_EQ(w->edICPBaseSet->text(), "") << "not a.hex's 10";
  EXPECT_TRUE(w->edICPBaseSet->toolTip().contains("FF")) << w->edICPBaseSet->toolTip().toStdString();
  EXPECT_TRUE(InChangedColour(w->Label13));
  EXPECT_EQ(w->edSS->text(), "12,34") << "b.hex's own pulses";
  EXPECT_FALSE(InChangedColour(w->Label14));

  // A change of the speed writes the speed's bytes and nothing else.
  TypeIntoControl(w->edSpeedUserDefined, "90");  // 2500 = 09C4
  WriteAs("out.hex");
  QByteArray expected = SavedBytes("b.hex");
  expected[15] = char(0xC4);
  expected[16] = char(0x09);
  EXPECT_EQ(SavedBytes("out.hex").toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST_F(FieldFill, AnErasedChipShowsItsOwnValuesMarkedWhereTheyLieOutsideTheRanges) {
  Read("a.hex");
  ReadText("erased.hex", ErasedHexText());
  ASSERT_EQ(app.Boxes.Shown.size(), 1u) << app.ShownTexts();
  EXPECT_EQ(app.Boxes.Shown[0].OwnText(), "'FF' is not a valid integer value.");
  EXPECT_EQ(w->cbCurrentTableSet->ItemIndex(), -1);
  struct Field {
    TSpinEdit* Edit;
    QLabel* Range;
    const char* Text;
    bool Outside;
  } const fields[] = {
      {w->edSubThrottleDiap, w->Label9, "65535", true},  {w->edAddThrottleDiap, w->Label10, "65535", true},
      {w->edSpeedUserDefined, w->Label11, "2359", true}, {w->edThrottleShft_Corr, w->Label12, "-1", false},
      {w->edICPBaseSet, w->Label13, "", true},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.Edit->objectName().toStdString());
    EXPECT_EQ(f.Edit->text(), f.Text);
    EXPECT_EQ(InChangedColour(f.Range), f.Outside);
    EXPECT_EQ(f.Edit->toolTip().isEmpty(), !f.Outside) << f.Edit->toolTip().toStdString();
  }
  EXPECT_EQ(w->edSS->text(), "") << "not a.hex's 6,50";
  EXPECT_TRUE(InChangedColour(w->Label14));
  EXPECT_TRUE(w->edSS->toolTip().contains("FF FF")) << w->edSS->toolTip().toStdString();

  // A change of the table writes byte 10 only: the speed's FF FF stays.
  TComboBox* combo = w->cbCurrentTableSet;
  combo->setFocus();
  while (combo->ItemIndex() < 2) QTest::keyClick(combo, Qt::Key_Down);
  Leave();
  WriteAs("out.hex");
  QByteArray expected(512, char(0xFF));
  expected[10] = char(0x02);
  EXPECT_EQ(SavedBytes("out.hex").toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

// The box keeps the conversion error's own text and says below it, in the
// window's language, which settings' bytes are not packed BCD, that an
// erased unit reads all FF (only when those bytes are FF), and the way out.
TEST_F(FieldFill, TheErrorBoxOfAFillSaysBelowItsTextWhatItMeans) {
  const std::string bcd = " не упакованы в двоично-десятичный код (BCD: каждая шестнадцатеричная цифра от 0 до 9). ";
  const std::string base = "«Множитель базы замера в 10 мс интервалах» (000014)";
  const std::string pulses = "«Количество импульсов на метр датчика скорости» (000015 и 000016)";
  const std::string erased = "\nТак читается стёртый блок: все его байты FF.";
  const std::string defaults = "\n«По умолчанию» (Ctrl+D) заменит образ новым: 512 байт FF с настройками по умолчанию.";
  constexpr std::uint8_t kBase0A[kBlockSize] = {0x01, 0x28, 0x00, 0x3C, 0x00, 0x82, 0x06,
                                                0xF6, 0xFF, 0xFF, 0x0A, 0x06, 0x50};
  constexpr std::uint8_t kPulsesFF[kBlockSize] = {0x01, 0x28, 0x00, 0x3C, 0x00, 0x82, 0x06,
                                                  0xF6, 0xFF, 0xFF, 0x10, 0xFF, 0xFF};
  constexpr std::uint8_t kPulses1F[kBlockSize] = {0x01, 0x28, 0x00, 0x3C, 0x00, 0x82, 0x06,
                                                  0xF6, 0xFF, 0xFF, 0x10, 0x06, 0x1F};
  const struct {
    const char* Name;
    QByteArray Hex;
    std::string Box;
  } cases[] = {
      {"an erased unit", ErasedHexText(),
       "'FF' is not a valid integer value.\n\nБайты настроек " + base + ", " + pulses + bcd +
           "Их поля оставлены пустыми." + erased + defaults},
      {"base 0A", SourceHexText(kBase0A),
       "'0A' is not a valid integer value.\n\nБайты настройки " + base + bcd + "Её поле оставлено пустым." + defaults},
      {"pulses FF FF", SourceHexText(kPulsesFF),
       "'FF' is not a valid integer value.\n\nБайты настройки " + pulses + bcd + "Её поле оставлено пустым." + erased +
           defaults},
      {"pulses 06 1F", SourceHexText(kPulses1F),
       "'1F' is not a valid integer value.\n\nБайты настройки " + pulses + bcd + "Её поле оставлено пустым." +
           defaults},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    ReadText("unit.hex", c.Hex);
    ASSERT_EQ(app.Boxes.Shown.size(), 1u) << app.ShownTexts();
    EXPECT_EQ(app.Boxes.Shown[0].Text.toStdString(), c.Box);
    EXPECT_EQ(app.Boxes.Shown[0].Icon, MsgIcon::Error);
    EXPECT_EQ(app.Boxes.Shown[0].Title.toStdString(), kApplicationTitle);
  }
}

}  // namespace

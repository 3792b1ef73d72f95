// SPDX-License-Identifier: GPL-3.0-or-later
// Every text that a box, button or label of the window can show fits its
// field at the fixed geometry, in the one font that the window sets for all
// its controls: the platform's own, made only as much smaller as the texts
// need.

#include "window_fixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <map>
#include <string>
#include <vector>

namespace romwire::test {
namespace {

class TextFitTest : public WindowTest {
protected:
    // Every text that a pin box can show: the CPU lines of its entries and
    // every pin function.
    static std::vector<QString> PinTexts()
    {
        std::vector<QString> texts = {"VPP", "/PGM", "NC", "GND", "/CE", "/OE", "VCC"};
        for (const std::string& line : LineTexts('A', 20))
            texts.push_back(QString::fromStdString(line));
        for (const std::string& line : LineTexts('D', 8))
            texts.push_back(QString::fromStdString(line));
        return texts;
    }

    static inline const std::vector<QString> ChipTexts = {"Target Chip", "27C010  128KB", "27C020  256KB",
                                                          "27C040  512KB", "27C080  1024KB"};

    // The texts each control can show.
    std::map<QWidget*, std::vector<QString>> TextsOfEveryControl() const
    {
        std::map<QWidget*, std::vector<QString>> texts;
        for (PickComboBox* box : window->findChildren<PickComboBox*>())
            texts[box] = box == &ChipBox() ? ChipTexts : PinTexts();
        for (int pin = 1; pin <= 32; ++pin)
            texts[window->findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(pin))] = {
                QStringLiteral("%1").arg(pin, 2, 10, QLatin1Char('0'))};
        texts[&StatusLabel()] = {"Loading", "Saving", "Pick chip.", "No chip."};
        texts[&OpenButton()] = {"Open"};
        texts[&SaveButton()] = {"Save"};
        return texts;
    }

    // The field's width as the control's style lays it out.
    static int FieldWidth(QWidget& control)
    {
        if (auto* box = qobject_cast<PickComboBox*>(&control)) {
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = true;
            option.frame = box->hasFrame();
            option.subControls = QStyle::SC_All;
            const QRect field =
                box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            EXPECT_EQ(box->lineEdit()->geometry(), field) << "the text field stands where the style puts it";
            return field.width();
        }
        if (auto* button = qobject_cast<QPushButton*>(&control)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        }
        return qobject_cast<QLabel*>(&control)->contentsRect().width();
    }

    // The texts that a pin box or the target-chip box, enabled or not, does
    // not draw whole: each drawn beside the same text in a box wide enough for
    // anything, where a cut-off or scrolled text differs.
    std::vector<std::string> TextsNotDrawnWhole() const
    {
        std::vector<std::string> cut;
        for (PickComboBox* box : {&AddressBox(0), &ChipBox()}) {
            PickComboBox wide(window.get());
            wide.setGeometry(0, 0, 400, box->height());
            wide.show();
            const QString shown = box->Text();
            const bool wasEnabled = box->isEnabled();
            for (const bool enabled : {false, true}) {
                box->setEnabled(enabled);
                wide.setEnabled(enabled);
                for (const QString& text : box == &ChipBox() ? ChipTexts : PinTexts()) {
                    box->SetText(text);
                    wide.SetText(text);
                    const QImage drawn = box->lineEdit()->grab().toImage();
                    const QImage whole = wide.lineEdit()->grab().toImage();
                    bool same = drawn.height() == whole.height()
                             && whole.copy(0, 0, drawn.width(), drawn.height()) == drawn;
                    const QRgb ground = whole.pixel(whole.width() - 1, 0);
                    for (int x = drawn.width(); x < whole.width(); ++x)
                        for (int y = 0; y < whole.height(); ++y)
                            same = same && whole.pixel(x, y) == ground;
                    if (!same)
                        cut.push_back(box->objectName().toStdString() + " \"" + text.toStdString() + "\""
                                      + (enabled ? " enabled" : " disabled"));
                }
            }
            box->SetText(shown);
            box->setEnabled(wasEnabled);
        }
        return cut;
    }
};

TEST_F(TextFitTest, EveryTextsAdvanceWidthIsWithinItsField)
{
    for (const auto& [control, texts] : TextsOfEveryControl()) {
        const QFontMetrics metrics = control->fontMetrics();
        const int field = FieldWidth(*control);
        for (const QString& text : texts)
            EXPECT_LE(metrics.horizontalAdvance(text), field)
                << control->objectName().toStdString() << " \"" << text.toStdString() << "\"";
    }
}

TEST_F(TextFitTest, EveryPixelOfABoxsTextIsDrawn)
{
    EXPECT_EQ(TextsNotDrawnWhole(), std::vector<std::string>{});
}

TEST_F(TextFitTest, TheWindowsFontIsThePlatformsMadeNoSmallerThanTheTextsNeed)
{
    const QFont platform = QApplication::font();
    const QFont font = window->font();
    EXPECT_EQ(font.family(), platform.family());
    for (const QWidget* control : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(control->testAttribute(Qt::WA_SetFont)) << control->objectName().toStdString();
    if (font == platform)
        return;
    const int size = QFontInfo(font).pixelSize();
    EXPECT_LT(size, QFontInfo(platform).pixelSize());
    QFont larger = font;
    larger.setPixelSize(size + 1);
    window->setFont(larger);
    EXPECT_NE(TextsNotDrawnWhole(), std::vector<std::string>{}) << "a pixel larger, every text would fit as well";
}

} // namespace
} // namespace romwire::test

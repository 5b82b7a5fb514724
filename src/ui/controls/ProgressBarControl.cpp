/*
 * Shows a value as a filled bar with a percent caption. The constructor turns the control's value
 * into a number from 0 to 100 once, builds the optional label and hands the number to Bar, which
 * paints frame, fill and caption with the help of ProgressBarControl's static functions. The bar
 * is painted from that stored number, so a value changed later in the control does not show by
 * itself.
 */
#include "controls/ProgressBarControl.h"

#include "generator/BrandColors.h"
#include "look/AppText.h"
#include "look/BorderDecorator.h"
#include "look/Theme.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr GenColor kFillColor = BrandColors::lightBlue;
constexpr int kProgressPadding = 16;

class Bar : public QWidget {
public:
    Bar(double percentage, double widthPercentage, std::optional<GenTextStyle> style)
        : m_percentage(percentage), m_widthPercentage(widthPercentage), m_style(std::move(style)) {
        setObjectName(QStringLiteral("progressBar"));
        // 16 + 10 + 16 gives a fixed height of 42.
        setFixedHeight(kProgressPadding + 10 + kProgressPadding);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1-wide frame line on pixel centres and keeps it inside the
        // widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Theme::color(Theme::frameColor), 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 15, 15);
        // The fill is measured against the window, not the bar: with a window 1000 wide, a value
        // of 50 and a widthPercentage of 80 it is 1000 × 0.5 × 0.8 = 400, and the minimum stops it
        // at the bar's own width.
        const double screenWidth = window() ? window()->width() : width();
        const double fill = std::min(
            box.width(), ProgressBarControl::fillWidth(screenWidth, m_percentage, m_widthPercentage));
        if (fill > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::color(kFillColor));
            painter.drawRoundedRect(QRectF(box.left(), box.top(), fill, box.height()), 14, 14);
        }
        painter.setFont(Theme::fontOf(m_style, 14, 700));
        painter.setPen(Theme::colorOf(m_style, kColorBlack));
        painter.drawText(box, Qt::AlignCenter, ProgressBarControl::caption(m_percentage));
    }

private:
    double m_percentage;
    double m_widthPercentage;
    std::optional<GenTextStyle> m_style;
};
} // namespace

double ProgressBarControl::percentage(const QVariant &value) {
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        break;
    case QMetaType::QString: {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            number = 0;
        break;
    }
    default:
        break;
    }
    // The text "nan" parses without an error and std::clamp would let it through, so what is not
    // finite becomes 0; "inf" therefore shows 0%, not 100%.
    if (!std::isfinite(number))
        number = 0;
    return std::clamp(number, 0.0, 100.0);
}

QString ProgressBarControl::caption(double percentage) {
    // 12.5 becomes "13%", and 99.5 already "100%".
    return QString::number(static_cast<qint64>(std::round(std::clamp(percentage, 0.0, 100.0)))) + u'%';
}

double ProgressBarControl::fillWidth(double screenWidth, double percentage, double widthPercentage) {
    return screenWidth * percentage / 100.0 * widthPercentage / 100.0;
}

ProgressBarControl::ProgressBarControl(const ControlInputs &inputs, QWidget *parent)
    : QWidget(parent), m_percentage(percentage(inputs.control->value)) {
    const GenControl &c = *inputs.control;
    setObjectName(c.fieldName.isEmpty() ? QStringLiteral("progress") : c.fieldName);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setSpacing(0);
    column->setContentsMargins(0, inputs.stick.inStick ? 16 : 0, 0, inputs.stick.inStick ? 4 : 0);
    if (!c.label.isEmpty()) {
        auto *label = new AppText(c.label, TextType::primary);
        label->setObjectName(QStringLiteral("progressLabel"));
        label->setMaxLines(2);
        label->setTextAlign(GenTextAlign::center);
        label->setExplicitStyle(GenTextStyle{Theme::labelColor, 12, 400});
        label->setCompact(inputs.isCompact);
        label->setContentsMargins(0, 0, 0, 2);
        column->addWidget(label);
    }
    m_bar = new Bar(m_percentage, c.widthPercentage, c.textStyle);
    column->addWidget(m_bar);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (inputs.stick.inStick)
        outer->addWidget(new BorderDecorator(content, inputs.stick));
    else
        outer->addWidget(content);
}

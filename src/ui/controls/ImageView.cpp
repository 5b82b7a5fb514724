/*
 * Shows one image and moves between four states: empty, loading, shown and failed. setSource()
 * decides the path: an empty text, a local file and an image already in the memory cache are
 * settled at once, while any other network address starts the spinner and goes through fetch().
 * The answer arrives later on the coroutine fetchInto() and is used only if the view still exists
 * and still wants that address. paintEvent() draws purely from the state, the spinner angle and
 * the opacity, which the two animations write before asking for a repaint.
 */
#include "controls/ImageView.h"

#include "controls/NetworkImageCache.h"
#include "generator/UiTask.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr int kFadeMs = 500;
constexpr int kMaxSide = 400;

// The view may be destroyed or given another source while the load is awaited, so both are checked
// afterwards. If the source went from A to B meanwhile, the answer for A is dropped and cannot
// overwrite B.
QCoro::Task<> fetchInto(QPointer<ImageView> view, QString source, std::function<void(QImage)> done) {
    auto loading = NetworkImageCache::instance().load(QUrl(source));
    const QImage image = co_await loading;
    if (view && view->source() == source)
        done(image);
}
} // namespace

ImageView::ImageView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("image"));
    m_spinner = new QVariantAnimation(this);
    m_spinner->setStartValue(0.0);
    m_spinner->setEndValue(360.0);
    m_spinner->setDuration(1000);
    // A loop count of -1 repeats until stop() is called.
    m_spinner->setLoopCount(-1);
    connect(m_spinner, &QVariantAnimation::valueChanged, this, [this](const QVariant &angle) {
        m_spin = angle.toDouble();
        update();
    });
    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &opacity) {
        m_opacity = opacity.toDouble();
        update();
    });
}

bool ImageView::isNetworkSource(const QString &source) {
    return source.contains(QLatin1String("http://")) || source.contains(QLatin1String("https://"));
}

void ImageView::setCircular(bool circular) {
    m_circular = circular;
    update();
}

void ImageView::setBoxSize(QSize size) {
    m_box = size;
    setFixedSize(size);
}

void ImageView::setSource(const QString &source) {
    m_source = source;
    m_image = QImage();
    // A fade still running for the previous image would keep writing m_opacity, so it ends before
    // the new source is handled.
    m_fade->stop();
    if (source.isEmpty()) {
        m_spinner->stop();
        m_state = State::empty;
        emit stateChanged(m_state);
        updateGeometry();
        update();
        return;
    }
    if (!isNetworkSource(source)) {
        m_spinner->stop();
        QImage local(source);
        if (local.isNull()) {
            m_state = State::failed;
            emit stateChanged(m_state);
            update();
        } else {
            // Local and cached images appear at full strength; the opacity is reset because a
            // stopped fade may have left it somewhere between 0 and 1.
            m_opacity = 1;
            show(local);
        }
        return;
    }
    if (const QImage found = NetworkImageCache::instance().cached(QUrl(source)); !found.isNull()) {
        m_opacity = 1;
        show(found);
        return;
    }
    m_state = State::loading;
    emit stateChanged(m_state);
    m_spinner->start();
    fetch(this, source);
}

void ImageView::fetch(QPointer<ImageView> self, QString source) {
    UiTask::start(nullptr, fetchInto(self, source, [self](QImage image) {
                      if (!self)
                          return;
                      self->m_spinner->stop();
                      if (image.isNull()) {
                          self->m_state = State::failed;
                          emit self->stateChanged(self->m_state);
                          self->update();
                          return;
                      }
                      // The opacity drops to 0 before show() asks for a repaint, so the image does
                      // not flash at full strength before the fade begins.
                      self->m_opacity = 0;
                      self->show(std::move(image));
                      self->m_fade->start();
                  }));
}

void ImageView::show(QImage image) {
    m_image = std::move(image);
    m_state = State::shown;
    emit stateChanged(m_state);
    updateGeometry();
    update();
}

// A fixed box wins over the image. Otherwise an image is shrunk to fit 400 by 400 but not
// enlarged: 800x600 is bounded to 400x400 and scaled to 400x300, while 100x50 stays as it is.
QSize ImageView::sizeHint() const {
    if (m_box)
        return *m_box;
    if (m_state == State::shown && !m_image.isNull())
        return m_image.size().scaled(m_image.size().boundedTo(QSize(kMaxSide, kMaxSide)),
                                     Qt::KeepAspectRatio);
    return {kFailedSymbolSize, kFailedSymbolSize};
}

void ImageView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_circular) {
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        painter.setClipPath(circle);
    }
    switch (m_state) {
    case State::empty:
        return;
    case State::loading: {
        const double side = std::min({width(), height(), 32});
        const QRectF arc(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side);
        painter.setPen(QPen(Theme::color(Theme::primaryStart), 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated angle
        // turns the three-quarter arc clockwise. The inset of 2 keeps the 3 pixel pen inside the
        // square.
        painter.drawArc(arc.adjusted(2, 2, -2, -2), static_cast<int>(-m_spin * 16), 270 * 16);
        return;
    }
    case State::failed: {
        const double side = std::min({width(), height(), kFailedSymbolSize});
        paintSymbol(painter, QRectF(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side),
                    QStringLiteral("image"), Theme::color(Theme::labelColor));
        return;
    }
    case State::shown: {
        painter.setOpacity(m_opacity);
        // A circle has to be filled, so the image covers the box and the clip cuts the rest:
        // 400x200 in a 100x100 box becomes 200x100, drawn from x = -50. Without the circle it
        // becomes 100x50, drawn from y = 25.
        const QSize fitted =
            m_image.size().scaled(size(), m_circular ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, m_image);
        return;
    }
    }
}

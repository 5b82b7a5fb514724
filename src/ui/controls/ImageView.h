#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// An image from an address or a local file: a turning spinner while a network image loads, the
// image fading in once there, and an image symbol when it cannot be shown.
class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class State { empty, loading, shown, failed };

    explicit ImageView(QWidget *parent = nullptr);

    // "http://" or "https://" anywhere in the text loads it from the network; other text is a
    // local file path.
    void setSource(const QString &source);
    QString source() const { return m_source; }
    State state() const { return m_state; }
    QImage image() const { return m_image; }
    // Draws the image clipped to a circle (the avatar).
    void setCircular(bool circular);
    void setBoxSize(QSize size);

    static bool isNetworkSource(const QString &source);
    static constexpr int kFailedSymbolSize = 80;

    QSize sizeHint() const override;

signals:
    void stateChanged(ImageView::State state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void show(QImage image);
    static void fetch(QPointer<ImageView> self, QString source);

    QString m_source;
    State m_state = State::empty;
    QImage m_image;
    std::optional<QSize> m_box;
    bool m_circular = false;
    double m_opacity = 1;
    double m_spin = 0;
    QVariantAnimation *m_spinner = nullptr;
    QVariantAnimation *m_fade = nullptr;
};

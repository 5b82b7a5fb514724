#pragma once

#include <QColor>
#include <QWidget>

// A clickable symbol: the eye toggle, the pick arrow and the icons of the title bar.
class SymbolButton : public QWidget {
    Q_OBJECT
public:
    SymbolButton(const QString &symbol, QColor color, int size, QWidget *parent = nullptr);
    void setSymbol(const QString &symbol);
    QString symbol() const { return m_name; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_name;
    QColor m_color;
};

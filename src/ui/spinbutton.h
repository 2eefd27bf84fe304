#pragma once
// Two arrow halves beside a box: a click on a half is one step, made when the mouse
// button is released over it; a half held down also steps 400 ms after the press and then
// every 100 ms.

#include <QWidget>

class QToolButton;

namespace furwatch {

class TSpinButton final : public QWidget {
    Q_OBJECT

public:
    explicit TSpinButton(QWidget* parent = nullptr);

    QToolButton* UpButton = nullptr;
    QToolButton* DownButton = nullptr;

signals:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace furwatch

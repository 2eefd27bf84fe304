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
    /// The halves are named "UpHalf" and "DownHalf".
    explicit TSpinButton(QWidget* parent = nullptr);
    /// What assistive tools call the two halves, such as "Increase price".
    void NameHalves(const QString& up, const QString& down);

signals:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* UpHalf_ = nullptr;
    QToolButton* DownHalf_ = nullptr;
};

} // namespace furwatch

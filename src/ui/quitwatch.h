#pragma once
// Tells when the application handles a quit request.

#include <QObject>

namespace furwatch {

/// Sets `quitting` while the application handles a quit request: the session manager's end
/// of the session closes the windows through one, after its own question in commitData. A
/// quit that a window refuses leaves the program running as before.
class TQuitWatch final : public QObject {
    Q_OBJECT

public:
    TQuitWatch(bool& quitting, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool& Quitting_;
};

} // namespace furwatch

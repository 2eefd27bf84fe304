#pragma once
// The program's modal boxes and file dialogs as Qt draws them.

#include "ui/boxes.h"

#include <chrono>
#include <functional>

namespace furwatch {

/// The boxes drawn with Qt.
class TQtBoxes final : public TBoxes {
public:
    using TSteadyClock = std::function<std::chrono::steady_clock::time_point()>;
    /// How long an unasked box takes no key.
    static constexpr std::chrono::milliseconds KeyGuard{500};

    TQtBoxes();
    /// Times the key guard of unasked boxes by `now` instead of the steady clock.
    explicit TQtBoxes(TSteadyClock now);

    void ShowMessage(const QString& text, TOpening opening = TOpening::Asked) override;
    void ShowError(const QString& message) override;
    TAnswer AskWarning(const QString& text) override;
    TAnswer AskWarningYesNo(const QString& text) override;
    TAnswer AskWarningDefaultNo(const QString& text) override;
    std::optional<QString> AskText(const QString& title, const QString& label,
                                   const QString& start) override;
    void ShowAbout(const QString& title, const QString& text) override;
    /// Qt's own file dialog, not the desktop's, so that it looks the same everywhere.
    TListFileChoice ChooseListFile(QWidget* window, const TListFileRequest& request) override;

private:
    TSteadyClock Now_;
};

} // namespace furwatch

#pragma once
// A TBoxes that records what it was asked to show and answers prompts from a queue.

#include "ui/boxes.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace furwatch::test {

class TFakeBoxes final : public TBoxes {
public:
    void ShowMessage(const QString& text) override {
        Messages << text;
        if (OnMessage)
            OnMessage(text);
    }
    void ShowError(const QString& message) override { Errors << message; }
    TAnswer AskWarning(const QString& text) override {
        Warnings << text;
        if (Answers.empty())
            return TAnswer::Cancel;
        const TAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    /// Answered from the same queue; Cancel there, or none left, is No (Esc).
    TAnswer AskWarningYesNo(const QString& text) override {
        const TAnswer answer = AskWarning(text);
        return answer == TAnswer::Cancel ? TAnswer::No : answer;
    }

    QStringList Messages;
    QStringList Errors; ///< without the full stop the real box adds
    QStringList Warnings;
    std::deque<TAnswer> Answers;
    /// Runs while a message is "open", like a nested event loop would.
    std::function<void(const QString&)> OnMessage;
};

} // namespace furwatch::test

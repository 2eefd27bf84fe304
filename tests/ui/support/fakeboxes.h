#pragma once
// A TBoxes that records what it was asked to show and answers prompts and file dialogs from
// queues.

#include "ui/boxes.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace furwatch::test {

class TFakeBoxes final : public TBoxes {
public:
    void ShowMessage(const QString& text, TOpening opening = TOpening::Asked) override {
        Openings.push_back(opening);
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

    /// Answered from the same queue; Cancel there, or none left, is No (Esc).
    TAnswer AskWarningDefaultNo(const QString& text) override { return AskWarningYesNo(text); }

    /// Answered from TextAnswers; none left is a cancel.
    std::optional<QString> AskText(const QString& title, const QString& label,
                                   const QString& start) override {
        TextRequests << QStringList{title, label, start};
        std::optional<QString> answer;
        if (!TextAnswers.empty()) {
            answer.swap(TextAnswers.front());
            TextAnswers.pop_front();
        }
        return answer;
    }

    void ShowAbout(const QString& title, const QString& text) override {
        Abouts << QStringList{title, text};
    }

    /// Answered from FileChoices, as the real dialog ends: a chosen path leaves the dialog
    /// in that path's folder, a cancel where it opened unless the choice names a folder the
    /// user went to; none left is a cancel.
    TListFileChoice ChooseListFile(QWidget*, const TListFileRequest& request) override {
        FileRequests.push_back(request);
        TListFileChoice choice;
        if (!FileChoices.empty()) {
            choice = FileChoices.front();
            FileChoices.pop_front();
        }
        if (choice.Folder.isEmpty())
            choice.Folder = choice.Path ? QFileInfo(*choice.Path).absolutePath() : request.Folder;
        return choice;
    }

    QStringList Messages;
    std::vector<TOpening> Openings; ///< of each message, in turn
    QStringList Errors;             ///< without the full stop the real box adds
    QStringList Warnings;
    std::deque<TAnswer> Answers;
    /// Each text dialog asked for: its title, label and starting text.
    QList<QStringList> TextRequests;
    /// What the text dialogs answer; nothing is a cancel.
    std::deque<std::optional<QString>> TextAnswers;
    QList<QStringList> Abouts; ///< each About box shown: its title and text
    /// Runs while a message is "open", like a nested event loop would.
    std::function<void(const QString&)> OnMessage;
    std::vector<TListFileRequest> FileRequests; ///< every file dialog asked for, in turn
    std::deque<TListFileChoice> FileChoices;
};

/// A file dialog's answer: the user chose `path`.
inline TListFileChoice Chosen(const std::string& path) {
    return {.Path = QString::fromStdString(path), .Folder = {}};
}

/// A file dialog's answer: the user cancelled, after going to `folder` if one is given.
inline TListFileChoice Cancelled(const QString& folder = {}) {
    return {.Path = std::nullopt, .Folder = folder};
}

/// The request of an open dialog in `folder` showing `name`.
inline TListFileRequest OpenRequest(const std::string& folder, const QString& name) {
    return {.Kind = TListFileRequest::Open, .Folder = QString::fromStdString(folder), .Name = name};
}

/// The request of a save dialog in `folder` showing `name`.
inline TListFileRequest SaveRequest(const std::string& folder, const QString& name = {}) {
    return {.Kind = TListFileRequest::Save, .Folder = QString::fromStdString(folder), .Name = name};
}

} // namespace furwatch::test

namespace furwatch {

// What QCOMPARE prints of a request that differs.
inline char* toString(const TListFileRequest& request) {
    return QTest::toString(QStringLiteral("%1 dialog in \"%2\" showing \"%3\"")
                               .arg(request.Kind == TListFileRequest::Open ? "open" : "save",
                                    request.Folder, request.Name));
}

} // namespace furwatch

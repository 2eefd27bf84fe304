#pragma once
// The text of the plain message box, wrapped by the box itself.

#include <QLabel>

namespace furwatch {

/// A plain, word-wrapped label whose words longer than a line break anywhere: a QLabel keeps
/// such a word whole and grows as wide as it is. text() is the message as given; the label
/// takes the size its lines need.
class TMessageText final : public QLabel {
    Q_OBJECT

public:
    TMessageText(const QString& text, const QFont& font, int wrapWidth, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The message with a line break inside each word wider than `wrapWidth` wherever the
    /// line is full; other text as it is.
    QString BreakLongWords(const QString& text, int wrapWidth) const;

    QString Lines_; ///< what is drawn
};

} // namespace furwatch

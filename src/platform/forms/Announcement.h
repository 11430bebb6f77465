#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace platform {

// What a window part (a status bar) last announced to screen readers: a notification, never on
// screen, holding a label with the text. Screen readers speak a notification when it becomes
// showing, with the labels it holds, and read one inside a status bar although it is not on
// screen; the braille line and the reader's list of notifications take the label's text.
//
// A text is told once the program has settled after it was set: a command that sets several texts
// is told once, with its last; and the reader drops what comes while a burst of the program's
// other changes (a list refilled, a window reset) still floods it.
class Announcement : public QWidget
{
    Q_OBJECT
public:
    explicit Announcement(QWidget *owner);

    // The announcement inside `owner`, made at the first call.
    static Announcement *of(QWidget *owner);

    QString text() const;
    void announce(const QString &text);
    // A text waits to be told.
    bool pending() const { return mSettle.isActive(); }

signals:
    // The text was told to the accessibility interface (nothing is told while the owner is not
    // on screen).
    void told(const QString &text);

private:
    void tell();

    QLabel *mLabel;
    QTimer mSettle;
};

} // namespace platform

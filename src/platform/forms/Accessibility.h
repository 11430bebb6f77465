#pragma once

// What the desktop's accessibility interface (a screen reader) is told about the program's
// windows, beyond what the toolkit tells by itself:
//  - every window (Form, and the help viewer) is a frame, or a dialog while it is modal, and is
//    named by its caption also while it is minimised;
//  - a status bar is a status bar whose name and text are its panels' texts; a change of a
//    panel is reported as a change of both;
//  - a text announced (the result of a command, shown in a status bar) appears in a notification
//    inside its status bar, which screen readers speak as it appears (they leave a status bar's
//    own changes for the person to ask for);
//  - a control that lies wholly outside its container's visible area (a focus sink, a cancel
//    button placed below the window for its Esc key) is not presented: it is not showing and its
//    container does not list it. It keeps its work in the program.
//  - the help viewer's topic is read-only text with a caret, read line by line; a field taking
//    the focus is told with its label before its selected text.
//    container does not list it. It keeps its work in the program. A focus sink that has the
//    focus is presented as what it stands for (below).
// installAccessibility() sets this up; the first Form or Control made calls it.

#include <QList>

class QObject;
class QString;
class QWidget;

namespace platform {

class CheckBox;
class ComboBox;
class Control;
class Label;

void installAccessibility();

// `label` names `field`: screen readers read the label's caption as the field's name, and the
// label's access key (after "&") puts the focus into the field.
void labelFor(Label *label, Control *field);

// Whether `control` lies wholly outside the visible area of the widget it is placed in.
bool liesOutsideItsWindow(const Control *control);

// Called when a control has been placed: whether it is presented may have changed.
void controlPlaced(Control *control);

// A combo box that takes no typing (ComboBox::refuseTyping) is told as a list to choose from: a
// combo box that is not editable, named by the text it shows, with its list as its only part.
void presentAsChoiceList(ComboBox *box);

// `decoration` only repeats what another control shows (the shadow drawn under a title): it is
// not presented, as a control outside its window is not, so that the text is read once.
void notPresented(Control *decoration);

// A caption as screen readers are told it: without its access key's "&" and without the blanks
// around it, which only lay it out on the screen.
QString presentedCaption(const QString &caption);

// `widget` is taking the focus (Control calls it before the GotFocus handler runs): the caret
// and selection changes it makes meanwhile are not told before the focus is.
void notifyFocusTaken(QWidget *widget);

// Tells the accessibility interface that `object`'s name and text changed from `before`.
void notifyTextChanged(QObject *object, const QString &before, const QString &after);

// Tells screen readers `text` as it appears: the announcement inside `owner` (a status bar)
// shows it as a notification once the program has settled (Announcement.h).
void announce(QWidget *owner, const QString &text);
// A focus sink (makeFocusSink) takes the keyboard focus for the program, but it is no place a
// person can be told about. While it has the focus it is presented in its window as what it
// stands for: the display field that passed the focus on to it (passFocusOn), else the first of
// the window's contents given by setFocusSinkContent that shows (a tab control as its current
// tab); its own caption is never presented. Tab, Shift+Tab and the arrows go on from the field
// it stands for, as they would from that field; Up and Down take a person from the sink into the
// window's content it stands for.
void makeFocusSinkPresentable(CheckBox *sink);
void passFocusOn(Control *field, CheckBox *sink);
void setFocusSinkContent(CheckBox *sink, const QList<Control *> &contents);
// The control the sink stands for now; null when it has no focus or nothing to stand for.
Control *focusSinkStandIn(const CheckBox *sink);

} // namespace platform

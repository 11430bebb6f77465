#include "Accessibility.h"

#include "Announcement.h"
#include "CheckBox.h"
#include "ComboBox.h"
#include "Control.h"
#include "Form.h"
#include "Label.h"
#include "StatusBar.h"

#include "platform/services/HelpWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

namespace platform {

namespace {

// A caption as read aloud: "&" marks an access key, "&&" is a "&".
QString spoken(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        out += caption.at(i);
    }
    return out;
}

const char *const kDecoration = "kxDecoration";

bool isDecoration(const Control *control)
{
    return control->property(kDecoration).toBool();
}
QAccessibleInterface *listedAs(QAccessibleInterface *child);

bool isPresented(const QAccessibleInterface *child)
{
    const auto *control = qobject_cast<const Control *>(child ? child->object() : nullptr);
    return !control || ((!liesOutsideItsWindow(control) ||
                         focusSinkStandIn(qobject_cast<const CheckBox *>(control))) &&
                        !isDecoration(control));
}

// A widget whose list of children leaves out the controls that are not presented.
class Container : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override
    {
        int count = 0;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i)
            count += isPresented(QAccessibleWidget::child(i)) ? 1 : 0;
        return count;
    }

    QAccessibleInterface *child(int index) const override
    {
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface *c = QAccessibleWidget::child(i);
            if (isPresented(c) && index-- == 0)
                return listedAs(c);
        }
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!isPresented(child))
            return -1;
        int index = 0;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface *c = QAccessibleWidget::child(i);
            if (isPresented(c) && listedAs(c) == child)
                return index;
            index += isPresented(c) ? 1 : 0;
        }
        return -1;
    }
};

class Window : public Container
{
public:
    explicit Window(QWidget *w) : Container(w, QAccessible::Window) {}

    QAccessible::Role role() const override
    {
        return widget()->isModal() ? QAccessible::Dialog : QAccessible::Window;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = Container::state();
        s.modal = widget()->isModal();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        // The toolkit names a minimised window by its icon text, which no window here has.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle();
        return Container::text(t);
    }
};

// A control that is not presented is hidden from the interface, whatever the toolkit thinks of
// its widgets, which are shown as far as the toolkit knows.
QAccessible::State withoutShowing(QAccessible::State s)
{
    s.invisible = true;
    s.offscreen = true;
    return s;
}

class ControlView : public Container
{
public:
    ControlView(Control *control, QAccessible::Role role) : Container(control, role) {}

    Control *control() const { return static_cast<Control *>(widget()); }

    QAccessible::State state() const override
    {
        const QAccessible::State s = Container::state();
        return liesOutsideItsWindow(control()) ? withoutShowing(s) : s;
    }

    int childCount() const override
    {
        return liesOutsideItsWindow(control()) ? 0 : Container::childCount();
    }

    QAccessibleInterface *child(int index) const override
    {
        return liesOutsideItsWindow(control()) ? nullptr : Container::child(index);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return liesOutsideItsWindow(control()) ? -1 : Container::indexOfChild(child);
    }
};

// One line of read-only text, without a caret or a selection, for an object whose text is
// `shown()`.
class ShownText : public QAccessibleTextInterface
{
public:
    virtual QString shown() const = 0;

    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString t = shown();
        if (endOffset < 0 || endOffset > t.size())
            endOffset = static_cast<int>(t.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return t.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }
};

class StatusBarView : public ControlView, public ShownText
{
public:
    explicit StatusBarView(StatusBar *bar) : ControlView(bar, QAccessible::StatusBar) {}

    QString all() const { return static_cast<StatusBar *>(control())->panelTexts(); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value)
            return all();
        return ControlView::text(t);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return ControlView::interface_cast(t);
    }

    QString shown() const override { return all(); }
    using ShownText::text;
};

// The widget that does the work of a control that is not presented. Made only for such a
// control, in place of the toolkit's own, so it says what that would: role, name, check state
// and the button's action.
class HiddenInner : public QAccessibleWidget
{
public:
    HiddenInner(QWidget *w, Control *control) : QAccessibleWidget(w, roleOf(w)), mControl(control)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget())) {
            s.checkable = button->isCheckable();
            s.checked = button->isChecked();
        }
        return liesOutsideItsWindow(mControl) ? withoutShowing(s) : s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto *button = qobject_cast<const QAbstractButton *>(widget()))
                return spoken(button->text());
            if (const auto *label = qobject_cast<const QLabel *>(widget()))
                return label->text();
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (qobject_cast<const QAbstractButton *>(widget()) && widget()->isEnabled())
            names.prepend(qobject_cast<const QCheckBox *>(widget()) ? toggleAction()
                                                                    : pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        auto *button = qobject_cast<QAbstractButton *>(widget());
        if (button && (action == pressAction() || action == toggleAction()))
            button->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    static QAccessible::Role roleOf(const QWidget *w)
    {
        if (qobject_cast<const QCheckBox *>(w))
            return QAccessible::CheckBox;
        if (qobject_cast<const QAbstractButton *>(w))
            return QAccessible::Button;
        if (qobject_cast<const QLabel *>(w))
            return QAccessible::StaticText;
        return QAccessible::Client;
    }

    Control *mControl;
};

// What a focus sink stands for, kept beside it. The sink's interface is made anew each time the
// focus comes or goes, so that a screen reader, which keeps an object's role once read, meets a
// new object for each presentation.
class FocusSinkState : public QObject
{
public:
    explicit FocusSinkState(CheckBox *sink) : QObject(sink), mSink(sink), mInner(sink->inner())
    {
        sink->setProperty(kProperty, QVariant::fromValue(static_cast<QObject *>(this)));
        mInner->installEventFilter(this);
    }

    static FocusSinkState *of(const Control *control)
    {
        return control ? static_cast<FocusSinkState *>(
                             qvariant_cast<QObject *>(control->property(kProperty)))
                       : nullptr;
    }

    QPointer<Control> passer;
    QList<QPointer<Control>> contents;

    Control *standIn() const
    {
        if (!mSink->inner()->hasFocus())
            return nullptr;
        if (passer && passer->isVisible())
            return passer;
        return content();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The sink's own widget loses the focus while the sink is being destroyed, when the sink
        // is a check box no more: nothing of it may be used then.
        if (watched != mInner || qobject_cast<CheckBox *>(mInner->parentWidget()) != mSink)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            renew();
            break;
        case QEvent::FocusOut: {
            renew();
            // A menu, a box or another window taking the focus gives it back to the sink, which
            // then stands for the same field.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::MenuBarFocusReason)
                passer = nullptr;
            break;
        }
        case QEvent::KeyPress:
            return moveOn(static_cast<QKeyEvent *>(event));
        default:
            break;
        }
        return false;
    }

private:
    static constexpr const char *kProperty = "kalendrixFocusSink";

    Control *content() const
    {
        for (const QPointer<Control> &c : contents)
            if (c && c->isVisible())
                return c;
        return nullptr;
    }

    // A new interface for each presentation (the toolkit makes it at the next question).
    void renew()
    {
        if (!QAccessible::isActive())
            return;
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(mSink->inner()))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }

    bool moveOn(const QKeyEvent *key)
    {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const int k = key->key();
        if (passer && passer->isVisible()) {
            if (k == Qt::Key_Tab || k == Qt::Key_Down || k == Qt::Key_Right)
                return focusFrom(passer, true);
            if (k == Qt::Key_Backtab || k == Qt::Key_Up || k == Qt::Key_Left)
                return focusFrom(passer, false);
            return false;
        }
        if (k == Qt::Key_Up || k == Qt::Key_Down) {
            if (Control *c = content(); c && c->isEnabled()) {
                c->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        return false;
    }

    // The focus goes where the keys would take it from that field, past the sink itself.
    bool focusFrom(Control *from, bool forward)
    {
        QWidget *w = from;
        for (;;) {
            w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
            if (!w || w == from)
                return false;
            const bool tabStop = w->window() == from->window() && w->isVisible() &&
                                 w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                                 !w->focusProxy() && !from->isAncestorOf(w) && w != mSink &&
                                 !mSink->isAncestorOf(w);
            if (tabStop) {
                w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
    }

    CheckBox *mSink;
    QWidget *mInner;
};

// The interface of what a control presents: a tab control its current tab, any other its inner
// widget's.
QAccessibleInterface *presentationOf(Control *control)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(control->inner())) {
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
        return bar ? bar->child(tabs->currentIndex()) : nullptr;
    }
    return QAccessible::queryAccessibleInterface(control->inner() ? control->inner() : control);
}

// A focus sink's check box, presented while the sink has the focus as what it stands for: its
// role, name, text, states and place, listed by the window; focused; without the check box's
// action. Otherwise it is not presented, as any control outside its window.
class SinkView : public HiddenInner
{
public:
    SinkView(QWidget *w, CheckBox *sink) : HiddenInner(w, sink), mSink(sink) {}

    QAccessibleInterface *shown() const
    {
        Control *standIn = focusSinkStandIn(mSink);
        QAccessibleInterface *iface = standIn ? presentationOf(standIn) : nullptr;
        return iface != this ? iface : nullptr;
    }

    QAccessibleInterface *parent() const override
    {
        QAccessibleInterface *window =
            shown() ? QAccessible::queryAccessibleInterface(mSink->parentWidget()) : nullptr;
        return window ? window : HiddenInner::parent();
    }

    QAccessible::Role role() const override
    {
        const QAccessibleInterface *s = shown();
        return s ? s->role() : HiddenInner::role();
    }

    QAccessible::State state() const override
    {
        const QAccessibleInterface *s = shown();
        if (!s)
            return HiddenInner::state();
        QAccessible::State st = s->state();
        st.focusable = true;
        st.focused = true;
        st.invisible = false;
        st.offscreen = false;
        return st;
    }

    QString text(QAccessible::Text t) const override
    {
        const QAccessibleInterface *s = shown();
        return s ? s->text(t) : HiddenInner::text(t);
    }

    QRect rect() const override
    {
        const QAccessibleInterface *s = shown();
        return s ? s->rect() : HiddenInner::rect();
    }

    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        const QAccessibleInterface *s = shown();
        return s ? s->relations(match) : HiddenInner::relations(match);
    }

    int childCount() const override { return shown() ? 0 : HiddenInner::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        return shown() ? nullptr : HiddenInner::child(index);
    }

    QStringList actionNames() const override
    {
        return shown() ? QStringList() : HiddenInner::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (!shown())
            HiddenInner::doAction(action);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            if (QAccessibleInterface *s = shown())
                return s->interface_cast(t);
        return HiddenInner::interface_cast(t);
    }

private:
    CheckBox *mSink;
};

QAccessibleInterface *listedAs(QAccessibleInterface *child)
{
    auto *sink = qobject_cast<CheckBox *>(child ? child->object() : nullptr);
    if (!focusSinkStandIn(sink))
        return child;
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(sink->inner());
    return box ? box : child;
}

// The toolkit's own interfaces of a control's buttons and labels stand while the control is on
// its window; one that is not presented gets its stand-in.
bool takesHiddenInner(const Control *control)
{
    const QWidget *inner = control->inner();
    return liesOutsideItsWindow(control) &&
           (qobject_cast<const QAbstractButton *>(inner) || qobject_cast<const QLabel *>(inner));
}

// An announcement is a notification (Announcement.h).
class AnnouncementView : public QAccessibleWidget
{
public:
    explicit AnnouncementView(Announcement *announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification)
    {
    }
};

// A combo box whose field takes no typing, told as what it is to its user: a list to choose
// from. The toolkit tells an editable box as a field to type in ("editable", its line a part of
// it that has the focus); this tells what it tells of a box without a field: the text shown as
// its name and value (its label names it through the "labelled by" relation), the list its one
// part, and the action that opens the list.
class ChoiceList : public QAccessibleWidget, public ShownText
{
public:
    explicit ChoiceList(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

    // The text it shows, read as its value (a screen reader finds no chosen item in the list).
    QString shown() const override { return box()->currentText(); }
    using QAccessibleWidget::text;
    using ShownText::text;
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == box()->view() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if ((t == QAccessible::Name || t == QAccessible::Value) && !box()->currentText().isEmpty())
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.editable = false;
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return QAccessibleWidget::doAction(action);
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

ComboBox *refusingTyping(QWidget *widget)
{
    auto *box = qobject_cast<ComboBox *>(widget->parentWidget());
    return box && box->inner() == widget && !box->takesTyping() ? box : nullptr;
}

// A control that only decorates another: not showing, and nothing of it is presented.
class DecorationView : public ControlView
{
public:
    explicit DecorationView(Control *control) : ControlView(control, QAccessible::Client) {}

    QAccessible::State state() const override { return withoutShowing(ControlView::state()); }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};

// The row of a status bar's panels: their texts are the bar's own name and text, so nothing of
// the row is presented again.
class PanelRow : public QAccessibleWidget
{
public:
    explicit PanelRow(QWidget *row) : QAccessibleWidget(row, QAccessible::Client) {}

    QAccessible::State state() const override { return withoutShowing(QAccessibleWidget::state()); }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};

bool isPanelRow(const QWidget *widget)
{
    const auto *bar = qobject_cast<const StatusBar *>(widget->parentWidget());
    return bar && bar->inner() == widget;
}

// The help window's topic: read-only text with a caret, told as text. The toolkit tells a
// read-only text view as a label, whose lines a screen reader neither follows with the caret nor
// reads one by one.
class TopicText : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TopicText(QTextEdit *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    QTextEdit *view() const { return static_cast<QTextEdit *>(widget()); }
    QTextDocument *document() const { return view()->document(); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    // The text is all there is to it; its scroll bars are moved with the caret.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    void selection(int index, int *startOffset, int *endOffset) const override
    {
        const QTextCursor cursor = view()->textCursor();
        *startOffset = *endOffset = 0;
        if (index == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return view()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        QTextCursor cursor = view()->textCursor();
        cursor.clearSelection();
        view()->setTextCursor(cursor);
    }
    void setSelection(int, int startOffset, int endOffset) override
    {
        QTextCursor cursor(document());
        cursor.setPosition(clamped(startOffset));
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        view()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return view()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = view()->textCursor();
        cursor.setPosition(clamped(position));
        view()->setTextCursor(cursor);
    }

    // The document's plain text has one character for each of its positions (a paragraph's end
    // is a line break).
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = document()->toPlainText();
        if (endOffset < 0 || endOffset > all.size())
            endOffset = static_cast<int>(all.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }
    using QAccessibleWidget::text;
    int characterCount() const override { return document()->characterCount() - 1; }

    QRect characterRect(int offset) const override
    {
        QTextCursor cursor(document());
        cursor.setPosition(clamped(offset));
        QRect r = view()->cursorRect(cursor);
        const QString c = text(offset, offset + 1);
        r.setWidth(std::max(1, view()->fontMetrics().horizontalAdvance(c)));
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(local))
            return -1;
        return view()->cursorForPosition(local).position();
    }
    void scrollToSubstring(int startIndex, int) override
    {
        QTextCursor cursor = view()->textCursor();
        cursor.setPosition(clamped(startIndex));
        view()->setTextCursor(cursor);
        view()->ensureCursorVisible();
    }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // Lines as the view lays them out; other units as the toolkit finds them in the text.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        lineAt(offset, startOffset, endOffset);
        return text(*startOffset, *endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset,
                                                              endOffset);
        lineAt(offset, startOffset, endOffset);
        if (*startOffset == 0) {
            *endOffset = 0;
            return QString();
        }
        lineAt(*startOffset - 1, startOffset, endOffset);
        return text(*startOffset, *endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset,
                                                             endOffset);
        lineAt(offset, startOffset, endOffset);
        if (*endOffset >= characterCount()) {
            *startOffset = *endOffset = characterCount();
            return QString();
        }
        lineAt(*endOffset, startOffset, endOffset);
        return text(*startOffset, *endOffset);
    }

private:
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    // The line that holds `offset`, its break at the end of a paragraph included.
    void lineAt(int offset, int *startOffset, int *endOffset) const
    {
        const QTextBlock block = document()->findBlock(clamped(offset));
        *startOffset = block.position();
        *endOffset = block.position() + block.length();
        if (const QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0) {
            const int inBlock =
                std::clamp(clamped(offset) - block.position(), 0, std::max(0, block.length() - 1));
            const QTextLine line = layout->lineForTextPosition(inBlock);
            if (line.isValid()) {
                *startOffset = block.position() + line.textStart();
                if (line.lineNumber() < layout->lineCount() - 1)
                    *endOffset = *startOffset + line.textLength();
            }
        }
        *endOffset = std::min(*endOffset, characterCount());
    }
};

QTextEdit *helpTopic(QWidget *widget)
{
    const auto *help = qobject_cast<const HelpWindow *>(widget->window());
    return help && help->topicView() == widget ? static_cast<QTextEdit *>(widget) : nullptr;
}

// The interfaces of the kinds above; nothing for any other widget.
QAccessibleInterface *presentedKindFor(QWidget *widget)
{
    if (QTextEdit *topic = helpTopic(widget))
        return new TopicText(topic);
    if (isPanelRow(widget))
        return new PanelRow(widget);
    if (refusingTyping(widget))
        return new ChoiceList(static_cast<QComboBox *>(widget));
    auto *control = qobject_cast<Control *>(widget);
    if (control && isDecoration(control))
        return new DecorationView(control);
    return nullptr;
}

// An interface the toolkit made before the object's kind was known goes; the next question
// makes the right one.
template <class Right> void replaceInterface(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (iface && !dynamic_cast<Right *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QAccessibleInterface *interfaceFor(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (QAccessibleInterface *own = presentedKindFor(widget))
        return own;
    if (qobject_cast<Form *>(widget) || qobject_cast<HelpWindow *>(widget))
        return new Window(widget);
    if (auto *bar = qobject_cast<StatusBar *>(widget))
        return new StatusBarView(bar);
    if (auto *announcement = qobject_cast<Announcement *>(widget))
        return new AnnouncementView(announcement);
    if (auto *control = qobject_cast<Control *>(widget))
        return new ControlView(control, QAccessible::Client);
    auto *owner = qobject_cast<Control *>(widget->parentWidget());
    if (owner && owner->inner() == widget && takesHiddenInner(owner)) {
        if (FocusSinkState::of(owner))
            return new SinkView(widget, static_cast<CheckBox *>(owner));
        return new HiddenInner(widget, owner);
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // Installed after the toolkit's own, so asked first; installing twice adds nothing.
    QAccessible::installFactory(interfaceFor);
}

bool liesOutsideItsWindow(const Control *control)
{
    const QWidget *container = control ? control->parentWidget() : nullptr;
    return container && !QRect(QPoint(), container->size()).intersects(control->geometry());
}

void controlPlaced(Control *control)
{
    QWidget *inner = control->inner();
    if (!inner)
        return;
    // The interface of the inner widget may have been made before the control was placed
    // (the toolkit makes one for every change it reports): one of the wrong kind goes, and the
    // next question makes the right one.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(inner);
    if (iface && (dynamic_cast<HiddenInner *>(iface) != nullptr) != takesHiddenInner(control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void presentAsChoiceList(ComboBox *box)
{
    if (box && box->inner())
        replaceInterface<ChoiceList>(box->inner());
}

void notPresented(Control *decoration)
{
    if (!decoration)
        return;
    decoration->setProperty(kDecoration, true);
    replaceInterface<DecorationView>(decoration);
}

QString presentedCaption(const QString &caption)
{
    return spoken(caption).trimmed();
}

namespace {

// The widget taking the focus, until the toolkit has told the focus.
QPointer<QWidget> gTakingFocus;
QAccessible::UpdateHandler gNextHandler = nullptr;

void tellFocusFirst(QAccessibleEvent *event);

void passOn(QAccessibleEvent *event)
{
    if (gNextHandler) {
        gNextHandler(event);
        return;
    }
    // The toolkit's own way to the desktop, which it takes when no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(tellFocusFirst);
}

// The toolkit tells a focus change only once the field has handled its focus: a field that
// selects its text as it takes the focus (a filled line reached with Tab, the name's GotFocus)
// tells the selection first, and a screen reader then presents the selection in place of the
// field and its label, and drops the focus that follows as already known. The caret and the
// selection of the field taking the focus are not told before the focus: the focus is told with
// the field's text.
void tellFocusFirst(QAccessibleEvent *event)
{
    QObject *source = event->object();
    if (gTakingFocus && source) {
        const QAccessible::Event type = event->type();
        const bool caret =
            type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged;
        const bool ofIt =
            source == gTakingFocus ||
            (source->isWidgetType() && gTakingFocus->isAncestorOf(static_cast<QWidget *>(source)));
        if (caret && ofIt)
            return;
        if (type == QAccessible::Focus)
            gTakingFocus = nullptr;
    }
    passOn(event);
}

} // namespace

void notifyFocusTaken(QWidget *widget)
{
    if (!QAccessible::isActive() || !widget)
        return;
    static const bool installed = [] {
        gNextHandler = QAccessible::installUpdateHandler(tellFocusFirst);
        return true;
    }();
    Q_UNUSED(installed);
    gTakingFocus = widget;
    // A focus change the toolkit does not tell (the field handed the focus on at once) holds
    // nothing back beyond it.
    QTimer::singleShot(0, widget, [] { gTakingFocus = nullptr; });
}

void notifyTextChanged(QObject *object, const QString &before, const QString &after)
{
    if (!QAccessible::isActive() || before == after)
        return;
    QAccessibleEvent named(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleTextUpdateEvent text(object, 0, before, after);
    QAccessible::updateAccessibility(&text);
}

void announce(QWidget *owner, const QString &text)
{
    if (owner)
        Announcement::of(owner)->announce(text);
}

void makeFocusSinkPresentable(CheckBox *sink)
{
    if (sink && !FocusSinkState::of(sink))
        new FocusSinkState(sink);
}

void passFocusOn(Control *field, CheckBox *sink)
{
    if (FocusSinkState *state = FocusSinkState::of(sink))
        state->passer = field;
    sink->SetFocus();
}

void setFocusSinkContent(CheckBox *sink, const QList<Control *> &contents)
{
    if (FocusSinkState *state = FocusSinkState::of(sink)) {
        state->contents.clear();
        for (Control *c : contents)
            state->contents.append(c);
    }
}

Control *focusSinkStandIn(const CheckBox *sink)
{
    const FocusSinkState *state = FocusSinkState::of(sink);
    return state ? state->standIn() : nullptr;
}

void labelFor(Label *label, Control *field)
{
    if (!label || !field)
        return;
    label->setNamedField(field);
    QWidget *target = field->inner() ? field->inner() : field;
    if (auto *text = qobject_cast<QLabel *>(label->inner()))
        text->setBuddy(target);
    // The desktop's screen readers take a field's label from the labels beside it (a combo box
    // reads out its value as its name), and the label control's own text sits in another
    // branch: a hidden label next to the field names it there.
    const QString labelName = field->objectName() + QStringLiteral("_label");
    auto *name = field->findChild<QLabel *>(labelName, Qt::FindDirectChildrenOnly);
    if (!name) {
        name = new QLabel(field);
        name->setObjectName(labelName);
        name->setBuddy(target);
        name->hide();
    }
    name->setText(spoken(label->Caption()));
    target->setAccessibleName(spoken(label->Caption()));
}

} // namespace platform

#include "Accessibility.h"

#include "CheckBox.h"
#include "Control.h"
#include "Form.h"
#include "Label.h"
#include "StatusBar.h"

#include "platform/services/HelpWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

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

QAccessibleInterface *listedAs(QAccessibleInterface *child);

bool isPresented(const QAccessibleInterface *child)
{
    const auto *control = qobject_cast<const Control *>(child ? child->object() : nullptr);
    return !control || !liesOutsideItsWindow(control) ||
           focusSinkStandIn(qobject_cast<const CheckBox *>(control));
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

class StatusBarView : public ControlView, public QAccessibleTextInterface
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

    // Read-only text without a caret or a selection.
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
        const QString t = all();
        if (endOffset < 0 || endOffset > t.size())
            endOffset = static_cast<int>(t.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return t.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(all().size()); }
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
    explicit FocusSinkState(CheckBox *sink) : QObject(sink), mSink(sink)
    {
        sink->setProperty(kProperty, QVariant::fromValue(static_cast<QObject *>(this)));
        sink->inner()->installEventFilter(this);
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
        if (watched != mSink->inner())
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

QAccessibleInterface *interfaceFor(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (qobject_cast<Form *>(widget) || qobject_cast<HelpWindow *>(widget))
        return new Window(widget);
    if (auto *bar = qobject_cast<StatusBar *>(widget))
        return new StatusBarView(bar);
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

void notifyTextChanged(QObject *object, const QString &before, const QString &after)
{
    if (!QAccessible::isActive() || before == after)
        return;
    QAccessibleEvent named(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleTextUpdateEvent text(object, 0, before, after);
    QAccessible::updateAccessibility(&text);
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

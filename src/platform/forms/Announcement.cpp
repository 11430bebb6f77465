#include "Announcement.h"

#include <QAccessible>
#include <QLabel>

namespace platform {

namespace {

// Long enough for a screen reader to take in the burst of changes a command makes (a list
// refilled, the editor reset), short against the speech that follows the command.
constexpr int kSettleMs = 600;

} // namespace

Announcement::Announcement(QWidget *owner) : QWidget(owner), mLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("announcement"));
    mLabel->setTextFormat(Qt::PlainText);
    hide();
    mSettle.setSingleShot(true);
    mSettle.setInterval(kSettleMs);
    connect(&mSettle, &QTimer::timeout, this, &Announcement::tell);
}

Announcement *Announcement::of(QWidget *owner)
{
    if (auto *found = owner->findChild<Announcement *>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new Announcement(owner);
}

QString Announcement::text() const
{
    return mLabel->text();
}

void Announcement::announce(const QString &text)
{
    mLabel->setText(text);
    mSettle.start();
}

void Announcement::tell()
{
    if (!parentWidget()->isVisible())
        return;
    // The label's new name first: a reader that read it before may hold on to its old name.
    QAccessibleEvent named(mLabel, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit told(mLabel->text());
}

} // namespace platform

/*
 * Reads programs' accessibility trees through AT-SPI over a private D-Bus connection. open
 * connects once, routes object and focus signals into the events list, and asks the registry to
 * have programs send them. Every query goes through call, which blocks for up to five seconds on
 * the object's bus name and path. Missing or failed answers give null nodes, empty strings or
 * lists, false, -1 or -2 instead of errors. subtree and find walk the tree with one GetChildren
 * call per node.
 */
#include "AtSpi.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace kxtest {

namespace {

// Serves both as the registry's bus name and as its interface name. Paired with kRoot, it gives
// the desktop node whose children are the applications.
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
// Compared with the type field of each relation that labelledBy reads.
constexpr int kLabelledBy = 2; // AtspiRelationType

// An object reference, (so), from where the argument stands.
Accessible reference(const QDBusArgument &argument)
{
    // Reads one (so) structure: the bus name string, then an object path turned into a plain
    // string.
    Accessible node;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> node.bus >> path;
    argument.endStructure();
    node.path = path.path();
    return node;
}

QList<Accessible> references(const QDBusArgument &argument)
{
    // Reads (so) structures until the array ends; an empty array gives an empty list.
    QList<Accessible> nodes;
    argument.beginArray();
    while (!argument.atEnd())
        nodes << reference(argument);
    argument.endArray();
    return nodes;
}

bool answered(const QDBusMessage &reply)
{
    // Error replies, replies that never came and replies without arguments all fail here, so
    // constFirst on an accepted reply has an element to read.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

QDBusArgument argumentOf(const QDBusMessage &reply)
{
    // The first argument as a QDBusArgument, which Qt hands over for structured types it cannot
    // convert itself.
    return reply.arguments().constFirst().value<QDBusArgument>();
}

} // namespace

AtSpiReader::~AtSpiReader()
{
    // Removes the named connection made in open; Qt keeps a named connection registered until
    // disconnectFromBus is called.
    if (mBus.isConnected())
        QDBusConnection::disconnectFromBus(mBus.name());
}

bool AtSpiReader::open(const QString &address)
{
    // The connection and signal subscriptions are made once per reader, while event registration
    // runs on every call of open.
    if (!mBus.isConnected()) {
        // The counter gives each reader's connection a distinct name, since Qt's connectToBus
        // returns an existing connection that has the same name.
        static int connections = 0;
        mBus = QDBusConnection::connectToBus(address,
                                             QStringLiteral("kxtest-a11y-%1").arg(++connections));
        if (!mBus.isConnected())
            return false;
        // Empty service and path match signals from every sender and object.
        for (const char *member : {"PropertyChange", "StateChanged", "TextChanged",
                                   "TextCaretMoved", "TextSelectionChanged"})
            mBus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                         QLatin1String(member), this, SLOT(objectEvent(QDBusMessage)));
        mBus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Focus"),
                     QStringLiteral("Focus"), this, SLOT(focusEvent(QDBusMessage)));
    }
    // RegisterEvent with the event prefix, an empty property list and an empty application name.
    // An error reply or a timeout makes open return false.
    for (const char *event : {"object:", "focus:"}) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(kRegistry, QStringLiteral("/org/a11y/atspi/registry"),
                                           kRegistry, QStringLiteral("RegisterEvent"));
        m << QLatin1String(event) << QStringList() << QString();
        if (mBus.call(m).type() != QDBusMessage::ReplyMessage)
            return false;
    }
    return true;
}

QDBusMessage AtSpiReader::call(const Accessible &node, const QString &interface,
                               const QString &method, const QVariantList &arguments) const
{
    // A null node gives a default QDBusMessage, whose invalid type every caller treats as no
    // answer.
    if (node.isNull())
        return {};
    QDBusMessage m = QDBusMessage::createMethodCall(node.bus, node.path, interface, method);
    m.setArguments(arguments);
    // Blocks for at most 5000 ms.
    return mBus.call(m, QDBus::Block, 5000);
}

Accessible AtSpiReader::application(const QString &name) const
{
    // Returns the first registry child whose Name matches exactly; null when none does.
    for (const Accessible &app : children({kRegistry, kRoot}))
        if (this->name(app) == name)
            return app;
    return {};
}

QList<Accessible> AtSpiReader::children(const Accessible &node) const
{
    const QDBusMessage reply = call(node, kAccessible, QStringLiteral("GetChildren"));
    return answered(reply) ? references(argumentOf(reply)) : QList<Accessible>();
}

int AtSpiReader::indexInParent(const Accessible &node) const
{
    const QDBusMessage reply = call(node, kAccessible, QStringLiteral("GetIndexInParent"));
    // -2 marks no answer, so it cannot be taken for a real index or for -1.
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().constFirst().toInt() : -2;
}

QString AtSpiReader::role(const Accessible &node) const
{
    const QDBusMessage reply = call(node, kAccessible, QStringLiteral("GetRoleName"));
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().constFirst().toString()
                                                      : QString();
}

QString AtSpiReader::name(const Accessible &node) const
{
    // Name is read as a property through Properties.Get, whose reply wraps the value in a D-Bus
    // variant that has to be unwrapped.
    const QDBusMessage reply = call(node, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {kAccessible, QStringLiteral("Name")});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return QString();
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

QString AtSpiReader::description(const Accessible &node) const
{
    const QDBusMessage reply =
        call(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {kAccessible, QStringLiteral("Description")});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return QString();
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

QString AtSpiReader::text(const Accessible &node) const
{
    // Offsets 0 to -1 ask for the whole text.
    const QDBusMessage reply =
        call(node, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1});
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().constFirst().toString()
                                                      : QString();
}

bool AtSpiReader::has(const Accessible &node, AtState state) const
{
    const QDBusMessage reply = call(node, kAccessible, QStringLiteral("GetState"));
    if (!answered(reply))
        return false;
    const QDBusArgument argument = argumentOf(reply);
    // The state set arrives as an array of 32-bit words; state n is bit n % 32 of word n / 32. For
    // example, ReadOnly (43) is bit 11 of word 1. A reply with too few words counts as the state
    // being unset.
    QList<uint> words;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint word = 0;
        argument >> word;
        words << word;
    }
    argument.endArray();
    const int bit = static_cast<int>(state);
    return words.size() > bit / 32 && (words[bit / 32] >> (bit % 32) & 1u);
}

int AtSpiReader::caretOffset(const Accessible &node) const
{
    const QDBusMessage reply =
        call(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("CaretOffset")});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return -1;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toInt();
}

QList<Accessible> AtSpiReader::labelledBy(const Accessible &node) const
{
    // Each relation is (u a(so)). The targets of every labelled-by relation are collected; the
    // other relations' targets are still read, which keeps the argument positioned on the next
    // relation.
    const QDBusMessage reply = call(node, kAccessible, QStringLiteral("GetRelationSet"));
    if (!answered(reply))
        return {};
    const QDBusArgument argument = argumentOf(reply);
    QList<Accessible> labels;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint type = 0;
        argument.beginStructure();
        argument >> type;
        const QList<Accessible> targets = references(argument);
        argument.endStructure();
        if (type == kLabelledBy)
            labels << targets;
    }
    argument.endArray();
    return labels;
}

QList<Accessible> AtSpiReader::subtree(const Accessible &root) const
{
    // Pre-order: each node comes before its children, with one GetChildren call per node.
    QList<Accessible> nodes{root};
    for (const Accessible &child : children(root))
        nodes << subtree(child);
    return nodes;
}

Accessible AtSpiReader::find(const Accessible &root,
                             const std::function<bool(const Accessible &)> &match) const
{
    // Pre-order search that stops at the first match, so only nodes up to that point are queried.
    if (match(root))
        return root;
    for (const Accessible &child : children(root))
        if (const Accessible found = find(child, match); !found.isNull())
            return found;
    return {};
}

Accessible AtSpiReader::find(const Accessible &root, const QString &role, const QString &name) const
{
    return find(root, [&](const Accessible &node) {
        // Role and name are compared exactly, at the cost of two calls per visited node.
        return this->role(node) == role && this->name(node) == name;
    });
}

void AtSpiReader::objectEvent(const QDBusMessage &message)
{
    // value() gives an empty kind and a detail of 0 when an argument is missing. The source is the
    // sender's bus name and the object path of the signal.
    const QVariantList arguments = message.arguments();
    events.append({message.member(),
                   arguments.value(0).toString(),
                   arguments.value(1).toInt(),
                   {message.service(), message.path()}});
}

void AtSpiReader::focusEvent(const QDBusMessage &message)
{
    // Focus events carry no kind, and their detail stays 0.
    events.append({message.member(), QString(), 0, {message.service(), message.path()}});
}

} // namespace kxtest

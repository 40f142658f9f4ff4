// Named message channels between the application and the native plug-ins.
#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

namespace engine {

// A reply carries either a result or an error text; an empty error means success.
using MessageReply = std::function<void(const QVariant& result, const QString& error)>;
using MessageHandler = std::function<void(const QString& method, const QVariant& arguments, MessageReply reply)>;

inline constexpr const char* kMissingPluginError = "No handler for this channel";

class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;
    // Installs the handler of a channel; an empty handler removes it.
    virtual void setHandler(const QString& channel, MessageHandler handler) = 0;
    // Delivers a call to the channel's handler. Without a handler the reply gets kMissingPluginError.
    virtual void send(const QString& channel, const QString& method, const QVariant& arguments,
        MessageReply reply) = 0;
};

// A channel bound to one name, the way both sides talk.
class MethodChannel {
public:
    MethodChannel(BinaryMessenger* messenger, QString name)
        : messenger_(messenger)
        , name_(std::move(name))
    {
    }

    void invokeMethod(const QString& method, const QVariant& arguments = {}, MessageReply reply = {}) const
    {
        if (!messenger_) {
            if (reply)
                reply({}, QString::fromLatin1(kMissingPluginError));
            return;
        }
        messenger_->send(name_, method, arguments, std::move(reply));
    }

    void setMethodCallHandler(MessageHandler handler) const
    {
        if (messenger_)
            messenger_->setHandler(name_, std::move(handler));
    }

    const QString& name() const { return name_; }
    BinaryMessenger* messenger() const { return messenger_; }

private:
    BinaryMessenger* messenger_;
    QString name_;
};

} // namespace engine

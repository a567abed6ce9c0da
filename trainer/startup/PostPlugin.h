#pragma once
// What the feedback window asks of the network: one HTTP POST. The network
// library lives in a plugin beside the program, loaded at the first send
// (FeedbackPost), so that a start that sends nothing does not load it.

#include <QtPlugin>
#include <functional>

class QByteArray;
class QObject;
class QUrl;

class PostPlugin {
public:
    virtual ~PostPlugin() = default;

    // ok: the server answered with a success status; reply: its body.
    using Done = std::function<void(bool ok, const QByteArray& reply)>;

    // Posts `body` as `contentType` to `url`, given up after `timeoutMs`
    // without a byte moving; `done` is called once, from the event loop. The
    // post is the object returned: deleting it aborts the post, and `done`
    // is not called then.
    virtual QObject* Post(const QUrl& url, const QByteArray& contentType, const QByteArray& body, int timeoutMs,
                          Done done) = 0;
};

#define TESSARO_POST_PLUGIN_IID "net.tessaro.trainer.PostPlugin/1.0"
Q_DECLARE_INTERFACE(PostPlugin, TESSARO_POST_PLUGIN_IID)

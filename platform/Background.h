#pragma once
// Work that must not hold up the window (web requests, walks over a share) runs on a thread of
// its own; its result comes back to the window's thread, which alone touches widgets and
// tables.
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace duv {

// Starts work on a new thread and calls done with its result on the receiver's thread once it
// ends. The thread deletes itself afterwards; whoever may go away before then waits for it
// (QThread::wait) or lets done find it gone (done is not called once the receiver is deleted).
template <typename Result>
QThread* RunInBackground(QObject* receiver, std::function<Result()> work,
                         std::function<void(Result)> done)
{
    auto result = std::make_shared<Result>();
    QThread* thread = QThread::create([result, work = std::move(work)] { *result = work(); });
    QObject::connect(thread, &QThread::finished, receiver,
                     [result, done = std::move(done)] { done(std::move(*result)); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

} // namespace duv

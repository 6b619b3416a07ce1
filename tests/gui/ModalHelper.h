#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

// Acts on the next modal window of type W once it is up: a test's stand-in
// for the user in front of a dialog that blocks the test's own code.
template <class W>
void WhenModal(std::function<void(W&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*window);
        }
    });
    timer->start();
}

#pragma once

// Scopes for change notifiers: a family of holders found by key (one per analysis tab, keyed by the tab's
// id) and a single application-wide holder. A holder is created on first use, by a read or a watch, and is
// destroyed as soon as nothing holds it any more; a later use starts a fresh one from its initial value.
//
// Watching is an RAII subscription: a Watch keeps its holder alive and connected to the watcher's callback
// until the Watch goes away. A read hands out the holder for the duration of one operation.

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "ChangeNotifier.h"

template <class Holder>
class Watch {
    static_assert(std::is_base_of_v<ChangeNotifier, Holder>);

  public:
    Watch() = default;
    Watch(std::shared_ptr<Holder> holder, std::function<void()> onChange) : holder_(std::move(holder)) {
        connection_ = QObject::connect(holder_.get(), &ChangeNotifier::changed, holder_.get(),
                                       [callback = std::move(onChange)] {
                                           if (callback) {
                                               callback();
                                           }
                                       });
    }
    ~Watch() { reset(); }

    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    Watch(Watch&& other) noexcept
        : holder_(std::move(other.holder_)), connection_(std::exchange(other.connection_, {})) {}
    Watch& operator=(Watch&& other) noexcept {
        if (this != &other) {
            reset();
            holder_ = std::move(other.holder_);
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }

    // Unsubscribes and lets go of the holder (which is destroyed when this was its last user).
    void reset() {
        QObject::disconnect(connection_);
        connection_ = {};
        holder_.reset();
    }

    explicit operator bool() const { return holder_ != nullptr; }
    Holder* operator->() const { return holder_.get(); }
    Holder& holder() const { return *holder_; }

  private:
    std::shared_ptr<Holder> holder_;
    QMetaObject::Connection connection_;
};

template <class Holder>
class NotifierFamily {
    static_assert(std::is_base_of_v<ChangeNotifier, Holder>);

  public:
    // Called with the key after a member has been destroyed.
    using OnDispose = std::function<void(const QString& key)>;

    explicit NotifierFamily(OnDispose onDispose = {}) : registry_(std::make_shared<Registry>()) {
        registry_->onDispose = std::move(onDispose);
    }

    NotifierFamily(const NotifierFamily&) = delete;
    NotifierFamily& operator=(const NotifierFamily&) = delete;

    // The living member for the key, or a new one in its initial state.
    std::shared_ptr<Holder> read(const QString& key) {
        std::weak_ptr<Holder>& slot = registry_->members[key];
        if (std::shared_ptr<Holder> existing = slot.lock()) {
            return existing;
        }
        std::shared_ptr<Holder> holder(new Holder(), Disposer{registry_, key});
        slot = holder;
        return holder;
    }

    // Subscribes to the member for the key; onChange runs after each of its changes.
    Watch<Holder> watch(const QString& key, std::function<void()> onChange) {
        return Watch<Holder>(read(key), std::move(onChange));
    }

    // Whether a member for the key exists right now (without creating one).
    bool contains(const QString& key) const {
        const auto it = registry_->members.find(key);
        return it != registry_->members.end() && !it->second.expired();
    }

  private:
    struct Registry {
        std::map<QString, std::weak_ptr<Holder>> members;
        OnDispose onDispose;
    };

    struct Disposer {
        std::weak_ptr<Registry> registry;
        QString key;

        void operator()(Holder* holder) const {
            delete holder;
            const std::shared_ptr<Registry> owner = registry.lock();
            if (!owner) {
                return;
            }
            const auto it = owner->members.find(key);
            if (it != owner->members.end() && it->second.expired()) {
                owner->members.erase(it);
            }
            if (owner->onDispose) {
                owner->onDispose(key);
            }
        }
    };

    std::shared_ptr<Registry> registry_;
};

// One holder for the whole application, with the same lifecycle as a family member.
template <class Holder>
class GlobalNotifier {
  public:
    std::shared_ptr<Holder> read() { return family_.read(QString()); }
    Watch<Holder> watch(std::function<void()> onChange) {
        return family_.watch(QString(), std::move(onChange));
    }
    bool exists() const { return family_.contains(QString()); }

  private:
    NotifierFamily<Holder> family_;
};

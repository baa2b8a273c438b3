#pragma once
// The trip event hub: one static operation to start and one to end each phase of a trip (the trip
// itself and the modal money episodes: ticket, empty tank, toll), and one static event per phase
// boundary. Facilities call the start operations, the HUD's dialogs the end operations; the wallet,
// the HUD, the bus and the toll gates listen. The component itself only runs the ticket routine.

#include <cstddef>
#include <string>

#include "platform/engine.h"

class PassengerWaypoint;

class GameManager : public engine::Component {
    BISKOTA_COMPONENT(GameManager, engine::Component)
  public:
    using OnTransactionEventHandler = engine::Handler<>;
    using OnTripEventHandler = engine::Handler<>;
    using OnTilangEventHandler = engine::Handler<>;
    using OnFuelEventHandler = engine::Handler<>;
    using OnTrafficEventHandler = engine::Handler<std::string>;

    // A class-level event that anyone may add handlers to and remove them from, but only the hub
    // raises.
    template <class... Args>
    class HubEvent {
      public:
        using HandlerType = engine::Handler<Args...>;
        explicit HubEvent(const char* name) : event_(name) {}
        void Add(const HandlerType& h) { event_.Add(h); }
        void Remove(const HandlerType& h) { event_.Remove(h); }
        HubEvent& operator+=(const HandlerType& h) {
            event_.Add(h);
            return *this;
        }
        HubEvent& operator-=(const HandlerType& h) {
            event_.Remove(h);
            return *this;
        }
        std::size_t Count() const { return event_.Count(); }

      private:
        friend class GameManager;
        void Raise(Args... args) const { event_.Raise(args...); }
        engine::StaticEvent<Args...> event_;
    };

    static inline engine::StaticRef<GameManager> _Instance;
    // True while the bus is registered inside a ticket area (set by the ticket detector).
    static inline engine::StaticValue<bool> masukTilangArea{false};
    // The rendezvous point of the terminal the bus last drove into.
    static inline engine::StaticRef<PassengerWaypoint> terminal;

    static inline HubEvent<> OnTransactionStart{"GameManager.OnTransactionStart"};
    static inline HubEvent<> OnTransactionEnd{"GameManager.OnTransactionEnd"};
    static inline HubEvent<> OnTollPaymentStart{"GameManager.OnTollPaymentStart"};
    static inline HubEvent<> OnTollPaymentEnd{"GameManager.OnTollPaymentEnd"};
    static inline HubEvent<> OnTripStart{"GameManager.OnTripStart"};
    static inline HubEvent<> OnTripEnd{"GameManager.OnTripEnd"};
    static inline HubEvent<> OnTilangStart{"GameManager.OnTilangStart"};
    static inline HubEvent<> OnTilangEnd{"GameManager.OnTilangEnd"};
    static inline HubEvent<> OnEmptyFuelStart{"GameManager.OnEmptyFuelStart"};
    static inline HubEvent<> OnEmptyFuelEnd{"GameManager.OnEmptyFuelEnd"};
    static inline HubEvent<std::string> OnTrafficStuck{"GameManager.OnTrafficStuck"};
    static inline HubEvent<std::string> OnTrafficEnd{"GameManager.OnTrafficEnd"};

    // Seconds between the ticket's start and the ticket dialog.
    static constexpr float kTilangDelay = 3.0f;

    static void StartTransaction();
    static void EndTransaction();
    static void StartTrip();
    static void EndTrip();
    // Money panel at once; the police officer walks up and the ticket dialog opens 3 s later.
    static void StartTilang();
    // Undoes the ticket scene, ends the transaction and returns the camera to the bus's `camID`.
    static void EndTilang();
    static void StartEmptyFuel();
    static void EndEmptyFuel();
    static void StartTrafficStuck(std::string text);
    static void EndTrafficStuck(std::string text);
    static void StartTollPayment();
    static void PaidTollPayment();

    void Awake() override;
    void OnDestroy() override;
    static void Expose(engine::Exposer& e);

  private:
    engine::Routine TilangProcess();
    // Console and scene-data forms of the static operations.
    void StartTripOp() { StartTrip(); }
    void EndTripOp() { EndTrip(); }
    void StartTransactionOp() { StartTransaction(); }
    void EndTransactionOp() { EndTransaction(); }
    void StartTilangOp() { StartTilang(); }
    void EndTilangOp() { EndTilang(); }
    void StartEmptyFuelOp() { StartEmptyFuel(); }
    void EndEmptyFuelOp() { EndEmptyFuel(); }
    void StartTrafficStuckOp(std::string t) { StartTrafficStuck(std::move(t)); }
    void EndTrafficStuckOp(std::string t) { EndTrafficStuck(std::move(t)); }
    void StartTollPaymentOp() { StartTollPayment(); }
    void PaidTollPaymentOp() { PaidTollPayment(); }
};

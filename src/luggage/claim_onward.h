#pragma once
// ClaimOnward: where the baggage claim sends a traveller who holds its
// suitcase, the duty-free shopping queue or the taxi queue. Each of those
// stations implements it; the scene names their objects on the claim
// (Baggage.dutyFreeShopping, Baggage.taxiManager), which takes them at its
// start. The claim asks HasRoom() before it sends anyone, and Receive()
// takes the traveller into the station's queue (its GotoQueuePoint or
// GotoTaxiQueue). The claim only refers to the stations; the scene owns
// them.

class Traveller;

class ClaimOnward {
public:
    // The station's waiting area takes one more (queueCount < queueMaxCount).
    virtual bool HasRoom() const = 0;
    virtual void Receive(Traveller& t) = 0;

protected:
    ClaimOnward() = default;
    ClaimOnward(const ClaimOnward&) = default;
    ClaimOnward& operator=(const ClaimOnward&) = default;
    ~ClaimOnward() = default;
};

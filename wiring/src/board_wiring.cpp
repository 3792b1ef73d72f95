#include "board_wiring.h"

#include "remap_session.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace romwire {

namespace {

void CheckCount(int addressLineCount)
{
    if (addressLineCount < 0 || addressLineCount > AddressLineLimit)
        throw std::out_of_range("address line count " + std::to_string(addressLineCount) + " out of range");
}

// The count and every line that ApplyWiring would use in range.
void CheckLines(const BoardWiring& wiring)
{
    CheckCount(wiring.AddressLineCount);
    for (int j = 0; j < wiring.AddressLineCount; ++j) {
        const int line = wiring.AddressSource[std::size_t(j)];
        if (line < 0 || line >= AddressLineLimit)
            throw std::out_of_range("address line " + std::to_string(line) + " out of range");
    }
    for (int line : wiring.DataSource)
        if (line < 0 || line >= DataLineLimit)
            throw std::out_of_range("data line " + std::to_string(line) + " out of range");
}

} // namespace

BoardWiring NativeWiring(int addressLineCount)
{
    CheckCount(addressLineCount);
    BoardWiring wiring;
    wiring.AddressLineCount = addressLineCount;
    for (int j = 0; j < AddressLineLimit; ++j)
        wiring.AddressSource[std::size_t(j)] = j;
    for (int j = 0; j < DataLineLimit; ++j)
        wiring.DataSource[std::size_t(j)] = j;
    return wiring;
}

Wiring PinWiring(const BoardWiring& wiring)
{
    CheckLines(wiring);
    Wiring pins;
    for (int j = 0; j < wiring.AddressLineCount; ++j)
        pins.Connect(PinOf(AddressSlotOfNativeLine(j)), CpuLine{LineKind::Address, wiring.AddressSource[std::size_t(j)]});
    for (int j = 0; j < DataLineLimit; ++j)
        pins.Connect(PinOf(DataPinSlot{j}), CpuLine{LineKind::Data, wiring.DataSource[std::size_t(j)]});
    return pins;
}

void ApplyWiring(const BoardWiring& wiring, RemapSession& session)
{
    CheckLines(wiring);

    std::vector<AddressReassignment> address;
    for (int j = 0; j < wiring.AddressLineCount; ++j)
        address.push_back({AddressSlotOfNativeLine(j), wiring.AddressSource[std::size_t(j)]});
    std::vector<DataReassignment> data;
    for (int j = 0; j < DataLineLimit; ++j)
        data.push_back({DataPinSlot{j}, wiring.DataSource[std::size_t(j)]});
    session.ReassignPins(address, data);
}

} // namespace romwire

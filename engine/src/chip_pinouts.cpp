// The names of the pin functions as datasheets print them.

#include "chip_pinouts.h"

namespace romwire {

std::string PinFunctionText(ChipPin pin)
{
    switch (pin.Function) {
    case PinFunction::AddressLine:
        return AddressLineText(pin.Line);
    case PinFunction::DataLine:
        return DataLineText(pin.Line);
    case PinFunction::Vpp:
        return "VPP";
    case PinFunction::Pgm:
        return "/PGM";
    case PinFunction::ChipEnable:
        return "/CE";
    case PinFunction::OutputEnable:
        return "/OE";
    case PinFunction::Vcc:
        return "VCC";
    case PinFunction::Ground:
        return "GND";
    case PinFunction::NotConnected:
        return "NC";
    case PinFunction::ChipEnablePgm:
        return "/CE/PGM";
    case PinFunction::OutputEnableVpp:
        return "/OE/VPP";
    }
    return "NC";
}

} // namespace romwire

"""A Modbus/TCP peer for the I/O-box client's tests: pymodbus's own server with holding
registers, on 127.0.0.1 and a port the system chooses. Prints the port on its first line,
then serves until it is ended by signal."""

import asyncio
import sys

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server.async_io import ModbusTcpServer


async def serve():
    registers = ModbusSequentialDataBlock(0, [0] * 128)
    slave = ModbusSlaveContext(hr=registers, zero_mode=True)
    server = ModbusTcpServer(ModbusServerContext(slaves=slave, single=True), address=("127.0.0.1", 0),
                             defer_start=True)
    task = asyncio.ensure_future(server.serve_forever())
    await server.serving
    print(server.server.sockets[0].getsockname()[1], flush=True)
    await task


if __name__ == "__main__":
    try:
        asyncio.run(serve())
    except KeyboardInterrupt:
        sys.exit(0)

// The ODBC driver manager's functions that the ODBC road calls, as calls into
// the library opened on first use (platform/lazy_library.h): only scripts
// that open an ODBC database need it.
//
// Never exported from the program: a driver that the manager loads defines
// the same names and must find its own.

#include "platform/lazy_library.h"

#include <sql.h>
#include <sqlext.h>

// lazyFunction receives the address of the wrapper's own declaration, which gives the pointer type
// to call through, and the stringized name, which is the symbol looked up in MORVANE_ODBC_LIBRARY;
// each wrapper below passes its arguments on unchanged and returns the manager's SQLRETURN.
#define MORVANE_ODBC(function) platform::lazyFunction<&(function)>(MORVANE_ODBC_LIBRARY, #function)

extern "C" {

// Allocates the environment, connection or statement handle named by HandleType beneath
// InputHandle; an environment takes SQL_NULL_HANDLE as input.
SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT HandleType, SQLHANDLE InputHandle, SQLHANDLE *OutputHandle)
{
    return MORVANE_ODBC(SQLAllocHandle)(HandleType, InputHandle, OutputHandle);
}

// ODBC needs statements freed before their connection, and connections before their environment.
SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT HandleType, SQLHANDLE Handle)
{
    return MORVANE_ODBC(SQLFreeHandle)(HandleType, Handle);
}

// In ODBC 3 the version attribute must be set here before a connection handle is allocated.
SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                SQLINTEGER StringLength)
{
    return MORVANE_ODBC(SQLSetEnvAttr)(EnvironmentHandle, Attribute, Value, StringLength);
}

SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                    SQLINTEGER StringLength)
{
    return MORVANE_ODBC(SQLSetConnectAttr)(ConnectionHandle, Attribute, Value, StringLength);
}

SQLRETURN SQL_API SQLDriverConnect(SQLHDBC hdbc, SQLHWND hwnd, SQLCHAR *szConnStrIn, SQLSMALLINT cbConnStrIn,
                                   SQLCHAR *szConnStrOut, SQLSMALLINT cbConnStrOutMax, SQLSMALLINT *pcbConnStrOut,
                                   SQLUSMALLINT fDriverCompletion)
{
    // The driver writes the completed connection string to the output buffer; fDriverCompletion
    // decides whether the manager may prompt.
    return MORVANE_ODBC(SQLDriverConnect)(hdbc, hwnd, szConnStrIn, cbConnStrIn, szConnStrOut, cbConnStrOutMax,
                                          pcbConnStrOut, fDriverCompletion);
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC ConnectionHandle) { return MORVANE_ODBC(SQLDisconnect)(ConnectionHandle); }

// Prepares and runs one statement in a single call; TextLength may be SQL_NTS for a terminated
// string.
SQLRETURN SQL_API SQLExecDirect(SQLHSTMT StatementHandle, SQLCHAR *StatementText, SQLINTEGER TextLength)
{
    return MORVANE_ODBC(SQLExecDirect)(StatementHandle, StatementText, TextLength);
}

// Zero columns means the statement produced no result set.
SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT StatementHandle, SQLSMALLINT *ColumnCount)
{
    return MORVANE_ODBC(SQLNumResultCols)(StatementHandle, ColumnCount);
}

SQLRETURN SQL_API SQLRowCount(SQLHSTMT StatementHandle, SQLLEN *RowCount)
{
    return MORVANE_ODBC(SQLRowCount)(StatementHandle, RowCount);
}

// Columns are numbered from 1; DataType is the SQL type code and ColumnSize its size or precision.
SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLCHAR *ColumnName,
                                 SQLSMALLINT BufferLength, SQLSMALLINT *NameLength, SQLSMALLINT *DataType,
                                 SQLULEN *ColumnSize, SQLSMALLINT *DecimalDigits, SQLSMALLINT *Nullable)
{
    return MORVANE_ODBC(SQLDescribeCol)(StatementHandle, ColumnNumber, ColumnName, BufferLength, NameLength, DataType,
                                        ColumnSize, DecimalDigits, Nullable);
}

// Returns SQL_NO_DATA after the last row.
SQLRETURN SQL_API SQLFetch(SQLHSTMT StatementHandle) { return MORVANE_ODBC(SQLFetch)(StatementHandle); }

// StrLen_or_Ind gets SQL_NULL_DATA for a null, else the data's length; a long value can be read
// over several calls, each returning the next part.
SQLRETURN SQL_API SQLGetData(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLSMALLINT TargetType,
                             SQLPOINTER TargetValue, SQLLEN BufferLength, SQLLEN *StrLen_or_Ind)
{
    return MORVANE_ODBC(SQLGetData)(StatementHandle, ColumnNumber, TargetType, TargetValue, BufferLength,
                                    StrLen_or_Ind);
}

// Reads one record, numbered from 1, with its five-character SQLSTATE.
SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber, SQLCHAR *Sqlstate,
                                SQLINTEGER *NativeError, SQLCHAR *MessageText, SQLSMALLINT BufferLength,
                                SQLSMALLINT *TextLength)
{
    return MORVANE_ODBC(SQLGetDiagRec)(HandleType, Handle, RecNumber, Sqlstate, NativeError, MessageText,
                                       BufferLength, TextLength);
}

} // extern "C"

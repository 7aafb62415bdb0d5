// SPDX-License-Identifier: GPL-3.0-or-later
// q5 dap against the debug adapter test client published for adapter authors, on the
// examples: launch, breakpoints, stepping, step back, reverse continue, variables and
// output. Usage: node session.js Q5 EXAMPLES_DIR. Exit status 77 (skipped) when the client
// is not installed (scripts/install-dap-client.sh), 1 then with Q5_REQUIRE_DAP_CLIENT set.
'use strict';

let DebugClient;
try {
    ({ DebugClient } = require('@vscode/debugadapter-testsupport'));
} catch (error) {
    console.log('the debug adapter test client is not installed (scripts/install-dap-client.sh)');
    // CI must really run it, not skip it for a failed install.
    process.exit(process.env.Q5_REQUIRE_DAP_CLIENT ? 1 : 77);
}
const assert = require('node:assert');
const path = require('node:path');
const { test, beforeEach, afterEach } = require('node:test');

const [q5, examples] = process.argv.slice(2);
const hello = path.join(examples, 'hello.asm');
const echo = path.join(examples, 'terminal-interrupt.asm');

let dc;
beforeEach(() => {
    // The client spawns `q5 dap` itself: runtime q5, "executable" its subcommand.
    dc = new DebugClient(q5, 'dap', 'q5');
    dc.defaultTimeout = 5000;
    return dc.start();
});
afterEach(() => dc.stop());

async function topLine() {
    const trace = await dc.stackTraceRequest({ threadId: 1 });
    return trace.body.stackFrames[0].line;
}

async function register(name) {
    const scopes = await dc.scopesRequest({ frameId: 1 });
    const registers = scopes.body.scopes.find((scope) => scope.name === 'Register');
    const variables = await dc.variablesRequest({ variablesReference: registers.variablesReference });
    return variables.body.variables.find((variable) => variable.name === name).value;
}

test('initialize says it can step back', async () => {
    const response = await dc.initializeRequest();
    assert.strictEqual(response.body.supportsStepBack, true);
    assert.strictEqual(response.body.supportsConfigurationDoneRequest, true);
});

test('a breakpoint on a blank line moves to the next line with code and stops there', async () => {
    await Promise.all([dc.waitForEvent('initialized'), dc.launch({ program: hello })]);
    const set = await dc.setBreakpointsRequest({ source: { path: hello }, breakpoints: [{ line: 16 }, { line: 54 }] });
    assert.deepStrictEqual(set.body.breakpoints.map((breakpoint) => [breakpoint.verified, breakpoint.line]), [
        [true, 17],
        [false, undefined],
    ]);
    await Promise.all([dc.configurationDoneRequest(), dc.assertStoppedLocation('breakpoint', { line: 17 })]);
    assert.strictEqual(await register('PC'), '0x0006 (6, 6)');
});

test('output, stepping over a call, step back and reverse continue', async () => {
    await Promise.all([
        dc.hitBreakpoint({ program: hello }, { path: hello, line: 27 }),
        dc.assertOutput('stdout', 'Hallo, Q5!\n'),
    ]);
    await Promise.all([dc.nextRequest({ threadId: 1 }), dc.waitForEvent('stopped')]);
    assert.strictEqual(await topLine(), 28);
    assert.strictEqual(await register('R5'), '0x004F (79, 79)');  // "O"

    // One instruction back is the subroutine's JMP R15, one more the store before it.
    await Promise.all([dc.stepBackRequest({ threadId: 1 }), dc.assertStoppedLocation('step', { line: 50 })]);
    await Promise.all([dc.stepBackRequest({ threadId: 1 }), dc.assertStoppedLocation('step', { line: 49 })]);
    await Promise.all([dc.stepOutRequest({ threadId: 1 }), dc.assertStoppedLocation('step', { line: 28 })]);
    await Promise.all([
        dc.reverseContinueRequest({ threadId: 1 }),
        dc.assertStoppedLocation('breakpoint', { line: 27 }),
    ]);
    await dc.setBreakpointsRequest({ source: { path: hello }, breakpoints: [] });
    await Promise.all([
        dc.continueRequest({ threadId: 1 }),
        dc.assertOutput('stdout', 'O'),
        dc.assertStoppedLocation('halt', { line: 42 }),
    ]);
    // The HALT ends nothing: the way back stays open until the client terminates.
    await Promise.all([dc.stepBackRequest({ threadId: 1 }), dc.assertStoppedLocation('step', { line: 42 })]);
    await Promise.all([dc.terminateRequest({}), dc.waitForEvent('terminated')]);
});

test('the stack shows the open call, and stepOut leaves it where the stack said', async () => {
    await dc.hitBreakpoint({ program: hello }, { path: hello, line: 47 });
    const trace = await dc.stackTraceRequest({ threadId: 1 });
    assert.deepStrictEqual(trace.body.stackFrames.map((frame) => [frame.name, frame.line]), [
        ['PUTC', 47],
        ['hello.asm', 27],
    ]);
    await Promise.all([dc.stepOutRequest({ threadId: 1 }), dc.assertStoppedLocation('step', { line: 28 })]);
    assert.strictEqual((await dc.stackTraceRequest({ threadId: 1 })).body.totalFrames, 1);
});

test('typed input reaches the program and its echo the output', async () => {
    await Promise.all([
        dc.launch({ program: echo, interrupts: true, input: 'hi\nq' }),
        dc.configurationSequence(),
        dc.assertOutput('stdout', 'hi\n'),
        dc.assertStoppedLocation('halt', {}),
    ]);
});

test('a source with errors ends the launch with the German text and line', async () => {
    const broken = path.join(__dirname, '..', 'dap', 'errors.asm');
    await dc.initializeRequest();
    await assert.rejects(dc.launchRequest({ program: broken }), /errors\.asm:2: , erwartet/);
});

test('a conditional breakpoint stops only where its condition holds, and evaluate agrees', async () => {
    await Promise.all([dc.waitForEvent('initialized'), dc.launch({ program: hello })]);
    await dc.setBreakpointsRequest({ source: { path: hello }, breakpoints: [{ line: 34, condition: 'R4 == 3' }] });
    await Promise.all([dc.configurationDoneRequest(), dc.assertStoppedLocation('breakpoint', { line: 34 })]);
    const value = await dc.evaluateRequest({ expression: 'R4', context: 'watch' });
    assert.strictEqual(value.body.result, '0x0003 (3, 3)');
    const sum = await dc.evaluateRequest({ expression: 'R2 == 49', context: 'repl' });
    assert.strictEqual(sum.body.result, '0x0001 (1, 1)');  // 10 + 9 + ... + 4
});

-- SPDX-License-Identifier: GPL-3.0-or-later
-- A real client nobody here wrote: Neovim's built-in LSP client, headless, configured as
-- the README tells users (Neovim 0.7), opens prog.asm with `q5 lsp` as its server and
-- must receive the diagnostics, a hover and a definition, and accept a completion. Exits 0 when all arrive, else 1
-- with the reason on stderr. Q5_BIN is the q5 program, Q5_SOURCE the file to open.
local q5 = os.getenv('Q5_BIN')
local source = os.getenv('Q5_SOURCE')

local function fail(message)
  io.stderr:write('FAIL: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local client = nil
vim.api.nvim_create_autocmd({ 'BufNewFile', 'BufRead' }, { pattern = { '*.asm', '*.zsm' }, callback = function(args)
  client = client or vim.lsp.start_client({ name = 'q5', cmd = { q5, 'lsp' } })
  vim.lsp.buf_attach_client(args.buf, client)
end })

vim.cmd('edit ' .. vim.fn.fnameescape(source))
local buf = vim.api.nvim_get_current_buf()
if not client then return fail('the autocommand started no client') end

if not vim.wait(10000, function() return #vim.diagnostic.get(buf) > 0 end, 20) then
  return fail('no diagnostics within 10 s')
end
local diagnostics = vim.diagnostic.get(buf)
local d = diagnostics[1]
if #diagnostics ~= 1 or d.message ~= 'Register erwartet' or d.lnum ~= 2 or d.col ~= 16 or d.end_col ~= 19 then
  return fail('diagnostics: ' .. vim.inspect(diagnostics))
end

local function request(method, line, character)
  local params = { textDocument = vim.lsp.util.make_text_document_params(buf),
                   position = { line = line, character = character } }
  local answers, err = vim.lsp.buf_request_sync(buf, method, params, 10000)
  if not answers or not answers[client] then fail(method .. ': no answer ' .. tostring(err)) end
  return answers[client].result
end

local hover = request('textDocument/hover', 1, 9)
if not hover or not hover.contents.value:find('MOVI Rd, imm', 1, true) then
  return fail('hover: ' .. vim.inspect(hover))
end

local definition = request('textDocument/definition', 5, 12)
if not definition or definition.range.start.line ~= 4 or definition.range.start.character ~= 0 then
  return fail('definition of @LOOP: ' .. vim.inspect(definition))
end
definition = request('textDocument/definition', 7, 12)
if not definition or definition.range.start.line ~= 1 then
  return fail('definition of START: ' .. vim.inspect(definition))
end

-- The student types `bf @l` in the block and accepts @LOOP: the client replaces what the
-- item's textEdit names, so the line must read `bf @LOOP`, the @ once.
vim.api.nvim_buf_set_lines(buf, 6, 6, true, { '        bf @l' })
if not vim.wait(10000, function() return #vim.diagnostic.get(buf) == 2 end, 20) then
  return fail('no diagnostics for the new line: ' .. vim.inspect(vim.diagnostic.get(buf)))
end
local items = request('textDocument/completion', 6, 13)
local chosen = nil
for _, item in ipairs(items.items or items) do
  if item.label == '@LOOP' then chosen = item end
end
if not chosen or not chosen.textEdit then return fail('completion: ' .. vim.inspect(items)) end
vim.lsp.util.apply_text_edits({ chosen.textEdit }, buf, 'utf-16')
local line = vim.api.nvim_buf_get_lines(buf, 6, 7, true)[1]
if line ~= '        bf @LOOP' then return fail('line after the completion: ' .. line) end

io.stdout:write('q5 lsp answered Neovim: diagnostics, hover, definition, completion\n')
vim.cmd('qall!')
